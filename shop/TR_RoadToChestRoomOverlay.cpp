/*
 * Colours the steps and trophies from a key count and shows or hides its own object as the shop
 * and the chest room open and close. Key events lead through UpdateDisplayToCurrentKeyAmount to
 * UpdateDisplay, which also runs once from Start. The listeners last from Awake to OnDestroy
 * rather than following enabling, because the shop-exit handler has to reach the object while Hide
 * has it inactive.
 */
#include "shop/TR_RoadToChestRoomOverlay.h"

#include "platform/engine.h"
#include "platform/tween.h"
#include "shop/ShopManager.h"
#include "shop/TR_KeyManager.h"

namespace {
constexpr float kPopScale = 3.f;
constexpr float kPopTime = 0.25f;
}  // namespace

void TR_RoadToChestRoomOverlay::Awake() {
  keyListener_ = TR_KeyManager::OnKeyUsedEvent.add([this] { UpdateDisplayToCurrentKeyAmount(); });
  roomListener_ = TR_KeyManager::OnChestRoomOpenedEvent.add([this] { Hide(); });
  shopOpenListener_ = ShopManager::OnShopOpenedEvent.add([this] { Hide(); });
  shopExitListener_ = ShopManager::OnShopExitEvent.add([this] { Show(); });
}

void TR_RoadToChestRoomOverlay::OnDestroy() {
  TR_KeyManager::OnKeyUsedEvent.remove(keyListener_);
  TR_KeyManager::OnChestRoomOpenedEvent.remove(roomListener_);
  ShopManager::OnShopOpenedEvent.remove(shopOpenListener_);
  ShopManager::OnShopExitEvent.remove(shopExitListener_);
}

void TR_RoadToChestRoomOverlay::Start() {
  Show();
  UpdateDisplayToCurrentKeyAmount();
}

void TR_RoadToChestRoomOverlay::Show() { gameObject().setActive(true); }
void TR_RoadToChestRoomOverlay::Hide() { gameObject().setActive(false); }

void TR_RoadToChestRoomOverlay::UpdateDisplayToCurrentKeyAmount() {
  UpdateDisplay(TR_KeyManager::Instance()->CurrentKeyNumber());
}

void TR_RoadToChestRoomOverlay::UpdateDisplay(int keyAmount) {
  // The two lists may differ in length, so the loop runs to the longer one and checks each index
  // against its own list.
  const size_t steps = std::max(_roadStepsFill.size(), _trophysEnabled.size());
  for (size_t i = 0; i < steps; ++i) {
    const bool lit = static_cast<int>(i) < keyAmount;
    if (i < _roadStepsFill.size())
      if (mb::UiImage* fill = _roadStepsFill[i].get())
        fill->color = lit ? _roadStepEnabledColor : _roadStepDisabledColor;
    mb::UiImage* trophy = i < _trophysEnabled.size() ? _trophysEnabled[i].get() : nullptr;
    if (!trophy) continue;
    trophy->setEnabled(lit);
    // Only the newest key pops: with 2 keys that is index 1, and with 0 keys no index equals -1.
    if (static_cast<int>(i) == keyAmount - 1) {
      // A scale tween still running would compete with the new one for the same scale.
      engine().tweens().kill(&trophy->transform());
      trophy->transform().setLocalScale(glm::vec3(kPopScale));
      engine().tweens().scale(trophy->transform(), 1.f, kPopTime).setEase(mb::Ease::OutBack);
    }
  }
  if (mb::UiImage* last = _finalStepFill.get())
    last->color = keyAmount == kFullRoad ? _roadStepEnabledColor : _roadStepDisabledColor;
}
