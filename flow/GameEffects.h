#pragma once
// The game controller's effect templates: a one-shot particle burst and a floating 3D label.
#include <string>

#include <glm/glm.hpp>

#include "platform/scene.h"

struct BurstRecord {
  glm::vec4 color{1.f};
  int count = 24;
  glm::vec2 speed{2.f, 5.f};
  glm::vec2 size{0.2f, 0.45f};
  glm::vec2 lifetime{0.4f, 0.8f};
  float gravity = 4.f;
  bool additive = false;
};
using BurstTemplate = mb::Prefab<BurstRecord>;
// A template whose instances play once and remove themselves when done.
BurstTemplate MakeBurstTemplate(BurstRecord record);

struct FloatingTextRecord {
  glm::vec4 color{1.f, 0.85f, 0.2f, 1.f};
  float characterSize = 0.9f;
};
using FloatingTextTemplate = mb::Prefab<FloatingTextRecord>;
// Instances carry a TextMesh; the caller writes the text and animates it.
FloatingTextTemplate MakeFloatingTextTemplate(FloatingTextRecord record);
