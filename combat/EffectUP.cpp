/*
 * Plays a floating sign and then destroys its object. BuildEffectUP copies a look into the
 * component, makes the label and, if a sprite is named, an icon. PlayEffect then runs the quick
 * look, or hands over to PlayTwoMoves when timeMoveY is above zero. Motion and fading run as
 * tweens that outlive the call, so the object has to stay alive until they end.
 */
#include "combat/EffectUP.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/sprite_atlas.h"
#include "platform/tween.h"

void EffectUP::PlayEffect(const std::string& textWrite) {
  if (timeMoveY > 0.f) {
    PlayTwoMoves(textWrite);
    return;
  }
  WriteText(textWrite);
  mb::TextMesh* mesh = textEffect.get();
  mb::TweenManager& tw = engine().tweens();
  mb::Transform& t = transform();
  // Pop with an overshoot, climb, and fade over the last half.
  t.setLocalScale(glm::vec3(0.f));
  tw.scale(t, 1.f, 0.25f).setEase(mb::Ease::OutBack);
  tw.moveY(t, t.position().y + rise, duration).setEase(mb::Ease::OutQuad);
  alpha_ = 1.f;
  if (mesh) {
    // Taken once, so each step scales the authored alpha and not the one already faded.
    const glm::vec4 base = mesh->color;
    // With a duration of 0.9 the fade waits 0.45 s and lasts 0.45 s.
    tw.value(this, 1.f, 0.f, duration * 0.5f, [this, base](float a) {
        alpha_ = a;
        if (textEffect) textEffect->color = glm::vec4(glm::vec3(base), base.a * std::clamp(a, 0.f, 1.f));
      }).setDelay(duration * 0.5f);
  }
  // The 0.05 s margin lets the climb and fade finish before the object goes.
  engine().scenes().destroy(&gameObject(), duration + 0.05f);
}

void EffectUP::PlayTwoMoves(const std::string& textWrite) {
  mb::Random& random = engine().random();
  mb::TweenManager& tw = engine().tweens();
  mb::Transform& t = transform();
  if (mb::Transform* turn = parentRot.get()) {
    glm::vec3 euler = turn->localEulerAngles();
    // Only z is replaced, so the tilt leaves the other two angles as they were.
    euler.z = random.range(rotRandom.x, rotRandom.y);
    turn->setLocalEulerAngles(euler);
  }
  t.setPosition(t.position() + glm::vec3(random.range(posX.x, posX.y), 0.f, 0.f));
  t.setLocalScale(glm::vec3(0.f));
  tw.scale(t, 1.f, timeMoveY);
  WriteText(textWrite);
  const float r = random.range(directionRandX.x, directionRandX.y);
  // Read after the sideways shift, since both moves are measured from here.
  const glm::vec3 start = t.position();
  mb::GameObject* go = &gameObject();
  tw.move(t, start + glm::vec3(0.f, MoveY, 0.f) + glm::vec3(r, 0.f, 0.f), timeMoveY)
      .onComplete([this, go, start, r] {
        // The second goal is measured from start, not from the top of the first move: with MoveY 1
        // and MoveYBis 1.5 the sign climbs 0.5 more. The same r in both keeps this part vertical.
        engine()
            .tweens()
            .move(transform(), start + glm::vec3(0.f, MoveYBis, 0.f) + glm::vec3(r, 0.f, 0.f), timeMoveYBis)
            .onComplete([go] { go->scenes().destroy(go); });
        // For a timeMoveYBis of 1 s the fade runs from 0.8 to 1 s and ends with the move, whose
        // completion destroys the object.
        FadeAll(0.8f * timeMoveYBis, 0.2f * timeMoveYBis);
      });
}

void EffectUP::WriteText(const std::string& textWrite) {
  // An empty text keeps what the sign was authored with (a rank-up sign has its own words).
  if (textWrite.empty()) return;
  // A textToWrite of "Rank" and a text of "2" show as "Rank 2".
  const std::string shown = textToWrite.empty() ? textWrite : textToWrite + " " + textWrite;
  for (auto& mesh : text)
    if (mesh) mesh->text = shown;
  if (mb::TextMesh* mesh = textEffect.get()) mesh->text = shown;
}

void EffectUP::FadeAll(float delay, float time) {
  struct Shown {
    std::vector<glm::vec4> sprites, meshes, texts, outlines;
  };
  // Colours are stored now, so that each step scales the original alpha. Null entries store white
  // to keep indexes in line with the lists, which must not grow until the fade ends.
  Shown base;
  for (auto& s : listSpriteRenderer) base.sprites.push_back(s ? s->color : glm::vec4(1.f));
  for (auto& m : text) base.meshes.push_back(m ? m->color : glm::vec4(1.f));
  for (auto& u : listTextUI) {
    base.texts.push_back(u ? u->color : glm::vec4(1.f));
    base.outlines.push_back(u ? u->outlineColor : glm::vec4(1.f));
  }
  auto fade = [](glm::vec4 c, float a) { return glm::vec4(glm::vec3(c), c.a * std::clamp(a, 0.f, 1.f)); };
  engine()
      .tweens()
      .value(this, 1.f, 0.f, time,
             [this, base, fade](float a) {
               alpha_ = a;
               for (size_t i = 0; i < listSpriteRenderer.size(); ++i)
                 if (auto* s = listSpriteRenderer[i].get()) s->color = fade(base.sprites[i], a);
               for (size_t i = 0; i < text.size(); ++i)
                 if (auto* m = text[i].get()) m->color = fade(base.meshes[i], a);
               for (size_t i = 0; i < listTextUI.size(); ++i)
                 if (auto* u = listTextUI[i].get()) {
                   u->color = fade(base.texts[i], a);
                   if (u->outlineWidth > 0.f) u->outlineColor = fade(base.outlines[i], a);
                 }
             })
      .setDelay(delay);
}

mb::GameObject* BuildEffectUP(mb::SceneManager& scenes, const EffectUPLook& look) {
  mb::GameObject* go = scenes.create("EffectUP");
  auto* effect = go->addComponent<EffectUP>();
  auto* label = go->addComponent<mb::TextMesh>();
  label->characterSize = look.characterSize;
  label->color = look.color;
  label->text = look.text;
  effect->textEffect = label;
  effect->rise = look.rise;
  effect->duration = look.duration;
  // The same label also goes in the list, as FadeAll works on text and not on textEffect.
  effect->text.emplace_back(label);
  effect->textToWrite = look.textToWrite;
  effect->MoveY = look.MoveY;
  effect->MoveYBis = look.MoveYBis;
  effect->timeMoveY = look.timeMoveY;
  effect->timeMoveYBis = look.timeMoveYBis;
  effect->rotRandom = look.rotRandom;
  effect->posX = look.posX;
  effect->directionRandX = look.directionRandX;
  if (!look.sprite.empty()) {
    mb::GameObject* icon = scenes.create("Icon", &go->transform());
    icon->transform().setLocalPosition({0.f, look.characterSize * 0.9f, 0.f});
    auto* sprite = icon->addComponent<mb::SpriteRenderer>();
    sprite->size = glm::vec2(look.characterSize);
    sprite->color = look.color;
    sprite->setSprite(look.sprite);
    effect->listSpriteRenderer.emplace_back(sprite);
    // PlayTwoMoves tilts parentRot, so only the icon turns and the words stay level.
    effect->parentRot = &icon->transform();
  }
  return go;
}

EffectUPTemplate MakeEffectUPTemplate(const EffectUPLook& look) {
  return EffectUPTemplate(look,
                          [](mb::SceneManager& s, const EffectUPLook& l) { return BuildEffectUP(s, l); });
}
