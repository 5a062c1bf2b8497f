/*
 * Builds a text strip and floats it up the screen until it removes itself. The hidden template and
 * the shown copies come out of the same Build, so they share size, colour and child layout. Launch
 * makes no clone: it reads only the anchored position and the text from the template and builds a
 * fresh strip beside it, so other changes made to the template do not carry over.
 */
#include "screens/TipWidget.h"

#include "platform/engine.h"
#include "platform/tween.h"
#include "screens/MenuWidgets.h"

namespace tip_widget {

namespace {

constexpr glm::vec2 kSize{860.f, 120.f};
constexpr glm::vec4 kStrip{0.08f, 0.09f, 0.12f, 0.86f};
constexpr float kFontSize = 50.f;

mb::GameObject* Build(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 position,
                      const std::string& text, mb::Text*& label) {
  using namespace menu_ui;
  mb::GameObject* tip = Node(scenes, std::move(name), parent, {0.5f, 0.5f}, position, kSize);
  mb::UiImage* strip = tip->addComponent<mb::UiImage>();
  strip->setSprite("panel").color = kStrip;
  strip->setRaycastTarget(false);  // a tip never takes a tap meant for the game
  tip->addComponent<mb::CanvasGroup>()->setBlocksRaycasts(false);
  label = Label(scenes, "Text", tip, text, kFontSize, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
                kSize - glm::vec2(40.f, 0.f));
  label->minFontSize = 30.f;
  return tip;
}

}  // namespace

mb::GameObject* BuildTemplate(mb::SceneManager& scenes, mb::GameObject* parent, mb::Ref<mb::Text>& text) {
  mb::Text* label = nullptr;
  mb::GameObject* tip = Build(scenes, "TipTemplate", parent, {0.f, 0.f}, "", label);
  text = label;
  tip->setActive(false);
  return tip;
}

mb::GameObject* Launch(mb::GameObject& tmpl) {
  mb::SceneManager& scenes = tmpl.scenes();
  mb::Transform* parentT = tmpl.transform().parent();
  mb::GameObject* parent = parentT ? &parentT->gameObject() : nullptr;
  const mb::RectTransform* from = tmpl.getComponent<mb::RectTransform>();
  // "Text" is the child name Build gives the label; if it is not found, the copy starts with an
  // empty string.
  mb::Transform* textT = tmpl.transform().find("Text");
  const mb::Text* fromText = textT ? textT->gameObject().getComponent<mb::Text>() : nullptr;
  mb::Text* label = nullptr;
  mb::GameObject* copy = Build(scenes, "Tip", parent, from ? from->anchoredPosition() : glm::vec2(0.f),
                               fromText ? fromText->text : std::string(), label);
  copy->setActive(true);

  mb::RectTransform* rt = copy->getComponent<mb::RectTransform>();
  mb::TweenManager& tweens = mb::Engine::get().tweens();
  auto y = [rt] { return rt->anchoredPosition().y; };
  auto setY = [rt](float v) { rt->setPosition({rt->anchoredPosition().x, v}); };
  // The rise ends at 0.5 s and the second climb waits until 0.8 s, so the two tweens on y never
  // overlap.
  tweens.to<float>(rt, y, setY, kRiseY, kRiseSeconds).setUpdate(true);
  tweens.fade(*copy->getComponent<mb::CanvasGroup>(), kFadeAlpha, kLeaveSeconds)
      .setDelay(kHoldSeconds)
      .setUpdate(true);
  mb::Ref<mb::GameObject> self(copy);
  // Starts and ends with the fade, at 0.8 s and 1.6 s, so the strip is removed while still at
  // alpha 0.3.
  tweens.to<float>(rt, y, setY, kLeaveY, kLeaveSeconds)
      .setDelay(kHoldSeconds)
      .setUpdate(true)
      .onComplete([self] {
        if (mb::GameObject* go = self.get()) go->scenes().destroy(go);
      });
  return copy;
}

}  // namespace tip_widget
