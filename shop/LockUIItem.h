#pragma once
// Keeps an interface element where it was made: a shake or a layout pass that moved it
// is undone the next frame.
#include <glm/glm.hpp>

#include "platform/scene.h"

class LockUIItem : public mb::Component {
 protected:
  void Awake() override { position_ = transform().position(); }
  void Update() override {
    if (transform().position() != position_) transform().setPosition(position_);
  }

 private:
  glm::vec3 position_{0.f};
};
