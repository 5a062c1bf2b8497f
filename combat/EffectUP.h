#pragma once
// A floating effect: a short world-space text that pops in, rises and fades, then destroys
// its object ("2" over a unit that gained a star, "+25" over the bin).
#include <string>

#include <glm/glm.hpp>

#include "platform/effects.h"
#include "platform/object.h"
#include "platform/scene.h"

struct EffectUPLook {
  glm::vec4 color{1.f, 0.9f, 0.3f, 1.f};
  float characterSize = 0.9f;  // world units per em
  float rise = 1.6f;           // world units climbed over the effect's life
  float duration = 0.9f;       // seconds from pop to gone
};

class EffectUP : public mb::Component {
 public:
  mb::Ref<mb::TextMesh> textEffect;
  float rise = 1.6f;
  float duration = 0.9f;

  virtual void PlayEffect(const std::string& text);

 private:
  float alpha_ = 1.f;
};

using EffectUPTemplate = mb::Prefab<EffectUPLook>;

mb::GameObject* BuildEffectUP(mb::SceneManager& scenes, const EffectUPLook& look);
EffectUPTemplate MakeEffectUPTemplate(const EffectUPLook& look);
