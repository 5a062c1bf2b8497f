#include "shop/ShopButtons.h"

#include <cmath>

#include "economy/CurrencyManager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sprite_atlas.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/UIController.h"
#include "shop/ShopManager.h"

namespace {
// The price and state of the draw button are looked at twice a second.
constexpr float kFirstStateCheck = 0.1f;
constexpr float kStateCheckPeriod = 0.5f;

UIController* Screens() {
  UIController* ui = UIController::Instance.get();
  if (!ui) mb::log::error("UIController instance is NULL. Please setup a UIController in the scene");
  return ui;
}
}  // namespace

void BUTTON_ShowShop::Action() {
  UIController* ui = Screens();
  if (!ui) return;
  ShopManager::Instance()->OpenShop();
}

void BUTTON_ShowShop::Update() {
  if (!_animateIcon || _shopIcons.empty()) return;
  timer += engine().time().deltaTime();
  if (timer < _delayBeforeSpriteChange) return;
  timer = 0.f;
  currentSpriteIndex = (currentSpriteIndex + 1) % static_cast<int>(_shopIcons.size());
  mb::UiImage* image = _buttonImage.get();
  if (!image) return;
  image->setSprite(_shopIcons[static_cast<size_t>(currentSpriteIndex)]);
  mb::Transform& t = image->transform();
  mb::TweenManager& tweens = engine().tweens();
  tweens.complete(&t);
  // While the menu's buttons are folded away (scale 0, a unit being carried) the icon has no
  // place on screen to nudge from: it only changes its picture.
  const glm::vec3 to = t.position() - _moveMult * t.right();
  if (!std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.z)) return;
  tweens.move(t, to, _moveTime).setLoops(2, mb::LoopType::Yoyo);
}

void BUTTON_CloseShop::Action() {
  UIController* ui = Screens();
  if (!ui) return;
  // The menu is this game's home screen.
  ui->ShowPanelInstantly(UIPanelName::TITLE_SCREEN, true);
  ShopManager::Instance()->OnShopExitButton();
}

void BUTTON_TryUnlockRandom::Start() {
  m_Button = gameObject().getComponent<mb::Button>();
  InvokeRepeating("UpdateButtonState", kFirstStateCheck, kStateCheckPeriod, [this] { UpdateButtonState(); });
}

void BUTTON_TryUnlockRandom::UpdateButtonState() {
  const CurrencyManager* coins = CurrencyManager::Instance.get();
  if (!coins) {
    mb::log::error("Your Currency Manager Instance is null. " + gameObject().name() +
                   " can't update his state");
    return;
  }
  const ShopManager* shop = ShopManager::Instance();
  const int price = shop->CurrentUnlockPrice();
  if (mb::Text* text = m_PriceDisplayer.get()) text->setText(std::to_string(price));
  // Refused while nothing is left to win: the coins would be spent for nothing.
  if (mb::Button* button = m_Button.get())
    button->setInteractable(coins->totalCurrency >= static_cast<float>(price) && shop->CanInteract() &&
                            !shop->NothingLeftToDraw());
}

void BUTTON_TryUnlockRandom::Action() {
  ShopManager::Instance()->TryUnlockRandom();
  UpdateButtonState();
}
