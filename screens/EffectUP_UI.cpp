#include "screens/EffectUP_UI.h"

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

EffectUP_UITemplate MakeEffectUP_UITemplate(FloatingTextData look) {
  return EffectUP_UITemplate(std::move(look), [](mb::SceneManager& scenes, const FloatingTextData& record) {
    mb::GameObject* go = mb::ui::create(scenes, "FloatingText", nullptr);
    go->getComponent<mb::RectTransform>()->anchorAt({0.5f, 0.5f}).setSize({700.f, 110.f});
    go->addComponent<mb::CanvasGroup>()->blocksRaycasts = false;
    mb::Text* text = go->addComponent<mb::Text>();
    text->setText(record.text);
    text->fontSize = record.fontSize;
    text->color = record.color;
    text->alignment = mb::TextAnchor::MiddleCenter;
    text->outlineWidth = 4.f;
    go->addComponent<EffectUP_UI>();
    return go;
  });
}

void EffectUP_UI::PlayEffect(const std::string& text) {
  if (!text.empty())
    if (mb::Text* label = gameObject().getComponent<mb::Text>()) label->setText(text);
  mb::TweenManager& tweens = engine().tweens();
  mb::Transform& t = transform();
  t.setLocalScale(glm::vec3(0.f));
  tweens.scale(t, 1.f, 0.15f).setEase(mb::Ease::OutBack);
  tweens.localMoveY(t, kRise, 0.6f).setRelative().setEase(mb::Ease::OutQuad);
  if (mb::CanvasGroup* group = gameObject().getComponent<mb::CanvasGroup>())
    tweens.fade(*group, 0.f, 0.3f).setDelay(0.7f);
  engine().scenes().destroy(&gameObject(), kLifetime);
}
