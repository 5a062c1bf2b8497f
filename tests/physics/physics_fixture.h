#pragma once
// Builders for physics scenes: shapes on objects, a ground slab, a listener that counts calls.
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace mb::test {

class PhysicsTest : public EngineTest {
 protected:
  Physics& physics() { return Physics::of(engine); }

  GameObject* object(const std::string& name, glm::vec3 position, int layer = 0) {
    GameObject* go = scenes().create(name);
    go->transform().setPosition(position);
    go->setLayer(layer);
    return go;
  }
  SphereCollider* sphere(const std::string& name, glm::vec3 position, float radius, int layer = 0) {
    auto* c = object(name, position, layer)->addComponent<SphereCollider>();
    c->setRadius(radius);
    return c;
  }
  BoxCollider* box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
    auto* c = object(name, position, layer)->addComponent<BoxCollider>();
    c->setSize(size);
    return c;
  }
  // A 100 m slab whose top face is y = 0.
  BoxCollider* ground() { return box("ground", {0.f, -0.5f, 0.f}, {100.f, 1.f, 100.f}); }
};

// Records every contact call as "enter:other" / "exit:other" (trigger or collision).
class ContactLog : public Component, public CollisionListener {
 public:
  std::vector<std::string> calls;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { calls.push_back("trigger-enter:" + other.name()); }
  void OnTriggerExit(Collider& other) override { calls.push_back("trigger-exit:" + other.name()); }
  void OnCollisionEnter(const Collision& c) override {
    calls.push_back("collision-enter:" + c.collider->name());
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override {
    calls.push_back("collision-exit:" + c.collider->name());
  }
};

}  // namespace mb::test
