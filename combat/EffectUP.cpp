#include "combat/EffectUP.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/tween.h"

void EffectUP::PlayEffect(const std::string& text) {
  mb::TextMesh* mesh = textEffect.get();
  if (mesh) mesh->text = text;
  mb::TweenManager& tw = engine().tweens();
  mb::Transform& t = transform();
  // Pop with an overshoot, climb, and fade over the last half.
  t.setLocalScale(glm::vec3(0.f));
  tw.scale(t, 1.f, 0.25f).setEase(mb::Ease::OutBack);
  tw.moveY(t, t.position().y + rise, duration).setEase(mb::Ease::OutQuad);
  alpha_ = 1.f;
  if (mesh) {
    const glm::vec4 base = mesh->color;
    tw.value(this, 1.f, 0.f, duration * 0.5f, [this, base](float a) {
        alpha_ = a;
        if (textEffect) textEffect->color = glm::vec4(glm::vec3(base), base.a * std::clamp(a, 0.f, 1.f));
      }).setDelay(duration * 0.5f);
  }
  engine().scenes().destroy(&gameObject(), duration + 0.05f);
}

mb::GameObject* BuildEffectUP(mb::SceneManager& scenes, const EffectUPLook& look) {
  mb::GameObject* go = scenes.create("EffectUP");
  auto* effect = go->addComponent<EffectUP>();
  auto* text = go->addComponent<mb::TextMesh>();
  text->characterSize = look.characterSize;
  text->color = look.color;
  effect->textEffect = text;
  effect->rise = look.rise;
  effect->duration = look.duration;
  return go;
}

EffectUPTemplate MakeEffectUPTemplate(const EffectUPLook& look) {
  return EffectUPTemplate(look, [](mb::SceneManager& s, const EffectUPLook& l) { return BuildEffectUP(s, l); });
}
