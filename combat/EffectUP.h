#pragma once
// A floating effect: a short text-and-sprite sign that pops in, rises and fades, then
// destroys its object ("2" over a unit that gained a star, the hero's reload sign).
//
// Authored with the two-move look (timeMoveY > 0): it pops while it rises by MoveY, then
// drifts on by MoveYBis and fades over the last fifth of that second move. A quick look
// (timeMoveY 0) rises by `rise` over `duration` and fades over its second half.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/effects.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

struct EffectUPLook {
  glm::vec4 color{1.f, 0.9f, 0.3f, 1.f};
  float characterSize = 0.9f;  // world units per em
  float rise = 1.6f;           // world units climbed over the effect's life
  float duration = 0.9f;       // seconds from pop to gone
  // The two-move look (used when timeMoveY > 0).
  std::string textToWrite;
  std::string text;    // shown until PlayEffect writes one
  std::string sprite;  // an interface atlas sprite beside the text, or none
  float MoveY = 0.f, MoveYBis = 0.f, timeMoveY = 0.f, timeMoveYBis = 0.f;
  glm::vec2 rotRandom{0.f}, posX{0.f}, directionRandX{0.f};
};

class EffectUP : public mb::Component {
 public:
  mb::Ref<mb::TextMesh> textEffect;
  float rise = 1.6f;
  float duration = 0.9f;

  std::vector<mb::Ref<mb::SpriteRenderer>> listSpriteRenderer;
  std::vector<mb::Ref<mb::TextMesh>> text;
  std::vector<mb::Ref<mb::Text>> listTextUI;
  std::string textToWrite;
  float MoveY = 0.f;
  float MoveYBis = 0.f;
  float timeMoveY = 0.f;
  float timeMoveYBis = 0.f;
  mb::Ref<mb::Transform> parentRot;
  glm::vec2 rotRandom{0.f};
  glm::vec2 posX{0.f};
  glm::vec2 directionRandX{0.f};

  // Plays once, then the effect removes itself; an empty text leaves the shown one.
  virtual void PlayEffect(const std::string& textWrite);

 private:
  void PlayTwoMoves(const std::string& textWrite);
  void WriteText(const std::string& textWrite);
  void FadeAll(float delay, float time);
  float alpha_ = 1.f;
};

using EffectUPTemplate = mb::Prefab<EffectUPLook>;

mb::GameObject* BuildEffectUP(mb::SceneManager& scenes, const EffectUPLook& look);
EffectUPTemplate MakeEffectUPTemplate(const EffectUPLook& look);
