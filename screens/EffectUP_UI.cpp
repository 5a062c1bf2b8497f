/*
 * Shows a short text on a dark plate that pops up, rises, fades and is then destroyed. The
 * template builds the object with the record's text; PlayEffect may replace that text and starts
 * the animation. Both size the plate through the same helper, so it fits whichever text is shown.
 */
#include "screens/EffectUP_UI.h"

#include "platform/engine.h"
#include "platform/font.h"
#include "platform/text_layout.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace {

constexpr glm::vec4 kPlate{0.06f, 0.07f, 0.12f, 0.86f};
constexpr float kPadding = 28.f;  // canvas units on each side of the text

// Sizes the plate (the effect's object) to its text on one line, with the padding around it.
void FitPlate(mb::GameObject& go) {
  mb::Text* text = go.getComponentInChildren<mb::Text>();
  mb::RectTransform* plate = go.getComponent<mb::RectTransform>();
  if (!text || !plate) return;
  mb::TextSettings settings;
  settings.size = text->fontSize;
  settings.wrap = false;
  // The huge box and the disabled wrapping keep the text on one line, so the extent is its natural
  // width.
  const mb::TextLayout line = mb::layoutText(text->usedFont(), text->codepoints(), glm::vec2(1e6f), settings);
  const float outline = 2.f * text->outlineWidth;
  // With an outline of 4, a text 300 wide gives 300 + 8 + 56 = 364. The height takes the padding
  // only once, so 14 units go above and 14 below.
  plate->setSize({line.extent.x + outline + 2.f * kPadding, text->fontSize * 1.25f + outline + kPadding});
}

}  // namespace

EffectUP_UITemplate MakeEffectUP_UITemplate(FloatingTextData look) {
  return EffectUP_UITemplate(std::move(look), [](mb::SceneManager& scenes, const FloatingTextData& record) {
    // A dark plate behind the text keeps it readable over the battlefield's bright ground.
    mb::GameObject* go = mb::ui::create(scenes, "FloatingText", nullptr);
    go->getComponent<mb::RectTransform>()->anchorAt({0.5f, 0.5f});
    // PlayEffect fades this group, which takes the plate and the text together.
    go->addComponent<mb::CanvasGroup>()->setBlocksRaycasts(false);
    mb::UiImage* plate = go->addComponent<mb::UiImage>();
    plate->setSprite("panel");
    plate->color = kPlate;
    plate->setRaycastTarget(false);
    mb::GameObject* label = mb::ui::create(scenes, "Text", go);
    // Stretched over the plate, the label follows each later change of the plate's size.
    label->getComponent<mb::RectTransform>()->stretch();
    mb::Text* text = label->addComponent<mb::Text>();
    text->setText(record.text);
    text->fontSize = record.fontSize;
    text->color = record.color;
    text->alignment = mb::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->outlineWidth = 4.f;
    // Must come after the text, font size and outline are set, since the plate is measured from
    // them.
    FitPlate(*go);
    go->addComponent<EffectUP_UI>();
    return go;
  });
}

void EffectUP_UI::PlayEffect(const std::string& text) {
  // An empty string keeps the text the template was built with.
  if (!text.empty())
    if (mb::Text* label = gameObject().getComponentInChildren<mb::Text>()) {
      label->setText(text);
      FitPlate(gameObject());
    }
  mb::TweenManager& tweens = engine().tweens();
  mb::Transform& t = transform();
  // The scale must be zero before the tween starts, so the effect grows from nothing; OutBack then
  // overshoots full size briefly and settles.
  t.setLocalScale(glm::vec3(0.f));
  tweens.scale(t, 1.f, 0.15f).setEase(mb::Ease::OutBack);
  tweens.localMoveY(t, kRise, 0.6f).setRelative().setEase(mb::Ease::OutQuad);
  // The fade ends at 0.7 + 0.3 = 1.0, so a `kLifetime` below that would cut it short.
  if (mb::CanvasGroup* group = gameObject().getComponent<mb::CanvasGroup>())
    tweens.fade(*group, 0.f, 0.3f).setDelay(0.7f);
  // The object is scheduled for destruction here, so each instance plays once.
  engine().scenes().destroy(&gameObject(), kLifetime);
}
