#pragma once
// A headless engine with one canvas, and shorthands to build and poke interface trees.
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace mb::test {

class CanvasTest : public EngineTest {
 protected:
  CanvasTest() { canvas = ui::createCanvas(scenes(), "Canvas"); }

  // A child with a fixed size at a point anchor (canvas units, y up from the anchor).
  GameObject* element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position = glm::vec2(0.f)) {
    GameObject* go = ui::create(scenes(), name, parent ? parent : canvas);
    rect(go).anchorAt(anchor).setSize(size).setPosition(position);
    return go;
  }
  static RectTransform& rect(GameObject* go) { return *go->getComponent<RectTransform>(); }
  CanvasSystem& system() { return CanvasSystem::of(engine); }

  // A tap (or a press, moves and a release) at window pixels, one frame per event.
  void tap(glm::vec2 at) { gesture({at}); }
  void gesture(const std::vector<glm::vec2>& path) {
    Input& in = engine.input();
    in.pointerDown(path.front());
    frames(1);
    for (size_t i = 1; i < path.size(); ++i) {
      in.pointerMoved(path[i]);
      frames(1);
    }
    in.pointerUp(path.back());
    frames(1);
  }

  GameObject* canvas = nullptr;
};

}  // namespace mb::test
