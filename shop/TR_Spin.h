#pragma once
// Turns its object about its own up axis at a steady rate (a reward on show).
#include "platform/engine.h"
#include "platform/scene.h"

class TR_Spin : public mb::Component {
 public:
  float degreesPerSecond = 50.f;

 protected:
  void Update() override {
    transform().setLocalRotation(transform().localRotation() *
                                 glm::angleAxis(glm::radians(degreesPerSecond * engine().time().deltaTime()),
                                                glm::vec3(0.f, 1.f, 0.f)));
  }
};
