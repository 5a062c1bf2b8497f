#pragma once
// A headless engine with helpers to lay out ground, boxes and agents for navigation tests.
#include <string>

#include "platform/navigation.h"
#include "support/engine_fixture.h"

namespace mb::test {

class NavTest : public EngineTest {
 protected:
  NavMeshSurface* ground(glm::vec2 size, glm::vec3 at = glm::vec3(0.f)) {
    GameObject* go = scenes().create("Ground");
    go->transform().setPosition(at);
    auto* s = go->addComponent<NavMeshSurface>();
    s->size = size;
    return s;
  }
  NavMeshObstacle* box(glm::vec3 center, glm::vec3 size) {
    GameObject* go = scenes().create("Box");
    go->transform().setPosition(center);
    auto* o = go->addComponent<NavMeshObstacle>();
    o->size = size;
    return o;
  }
  NavMeshAgent* agent(glm::vec3 at, std::string name = "Walker") {
    GameObject* go = scenes().create(std::move(name));
    go->transform().setPosition(at);
    return go->addComponent<NavMeshAgent>();
  }
  Navigation& nav() { return Navigation::of(engine); }

  // Frames until `done` holds or `maxSeconds` of 1/60 s frames have run; false on time-out.
  template <class Done>
  bool runUntil(Done done, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
};

inline float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace mb::test
