#pragma once
// Keeps an interface element (anchored at its canvas's top-left corner) over a point of the
// world as the main camera sees it, every frame: a label or a tap zone on a 3D object.
#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"

class UiOverWorldPoint : public mb::Component {
 public:
  mb::Ref<mb::Transform> target;
  glm::vec3 offset{0.f};        // world units from the target's position
  glm::vec2 canvasOffset{0.f};  // canvas units, y up

  // Moves the element now (also done every late frame).
  void Place();

 protected:
  void Start() override { Place(); }
  void LateUpdate() override { Place(); }
};
