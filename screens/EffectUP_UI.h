#pragma once
// A floating text of the interface ("金币不足！") on a plate fitted to it: pops, rises,
// fades, then goes.
#include <string>

#include <glm/glm.hpp>

#include "combat/EffectUP.h"
#include "platform/scene.h"

// The authored look of one floating text.
struct FloatingTextData {
  std::string text;
  glm::vec4 color{1.f};
  float fontSize = 56.f;
};

using EffectUP_UITemplate = mb::Prefab<FloatingTextData>;

// A template of the interface's floating text.
EffectUP_UITemplate MakeEffectUP_UITemplate(FloatingTextData look);

class EffectUP_UI : public EffectUP {
 public:
  static constexpr float kLifetime = 1.1f;  // seconds until the text is gone
  static constexpr float kRise = 160.f;     // canvas units

  // An empty text keeps the authored one.
  void PlayEffect(const std::string& text) override;
};
