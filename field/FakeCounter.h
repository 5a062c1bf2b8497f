#pragma once
// A counter text that shows a believable whole number when the scene starts
// (Prefix + a number between RandomAmplitude.x and .y + Suffix).
#include <string>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class FakeCounter : public mb::Component {
 public:
  mb::Ref<mb::Text> text;
  std::string Prefix;
  std::string Suffix;
  glm::vec2 RandomAmplitude{100.f, 1000.f};

 protected:
  void Start() override;
};
