/*
 * Redraws a row of key images whenever a key is used and picks which buttons go with it. The
 * handler registered in Awake stays until OnDestroy; it reads the current count, lights the row,
 * then passes the count on to the choice of buttons. That choice asks about the chests first and
 * looks at the keys only while some chest is still closed.
 */
#include "shop/TR_PannelTreasureRoom_KeyDisplayer.h"

#include "platform/engine.h"
#include "platform/tween.h"
#include "screens/UIController.h"
#include "shop/TR_ChestManager.h"
#include "shop/TR_KeyManager.h"

namespace {
void setShown(const mb::Ref<mb::GameObject>& go, bool shown) {
  if (go) go->setActive(shown);
}
}  // namespace

void TR_PannelTreasureRoom_KeyDisplayer::Awake() {
  keyListener_ = TR_KeyManager::OnKeyUsedEvent.add([this] { UpdateKeyDisplay(); });
}

void TR_PannelTreasureRoom_KeyDisplayer::OnDestroy() { TR_KeyManager::OnKeyUsedEvent.remove(keyListener_); }

void TR_PannelTreasureRoom_KeyDisplayer::Start() {
  if (UIController* ui = UIController::Instance.get()) ui->HidePanelInstantly(UIPanelName::TREASURE_ROOM);
}

// Switching home off on each enable is what lets UpdateRewardedButtonDisplay grow it in again
// later.
void TR_PannelTreasureRoom_KeyDisplayer::OnEnable() {
  setShown(_rewardedButtonMoreKeys, false);
  setShown(_buttonNoThanksMoreKeys, false);
  setShown(_homeButton, false);
  for (auto& key : _availabeKeys)
    if (key) key->setEnabled(true);
}

void TR_PannelTreasureRoom_KeyDisplayer::UpdateKeyDisplay() {
  if (!gameObject().activeInHierarchy()) return;
  const int count = TR_KeyManager::Instance()->CurrentKeyNumber();
  // With 2 keys, images 0 and 1 are on and image 2 is off.
  for (size_t i = 0; i < _availabeKeys.size(); ++i)
    if (mb::UiImage* key = _availabeKeys[i].get()) key->setEnabled(static_cast<int>(i) < count);
  UpdateRewardedButtonDisplay(count);
}

void TR_PannelTreasureRoom_KeyDisplayer::UpdateRewardedButtonDisplay(int remaining) {
  if (!TR_ChestManager::Instance()->AllChestsAreUnlocked()) {
    const bool out = remaining <= 0;
    setShown(_keysRemainingDisplay, !out);
    setShown(_rewardedButtonMoreKeys, out);
    setShown(_buttonNoThanksMoreKeys, out);
    return;
  }
  setShown(_keysRemainingDisplay, false);
  setShown(_rewardedButtonMoreKeys, false);
  setShown(_buttonNoThanksMoreKeys, false);
  if (mb::GameObject* home = _homeButton.get()) {
    // Later updates must not shrink the button to zero and replay its growth.
    if (home->activeSelf()) return;  // already grown in
    home->setActive(true);
    home->transform().setLocalScale(glm::vec3(0.f));
    engine().tweens().scale(home->transform(), 1.f, _homeButtonScaleUpTime).setEase(_homeButtonEaseType);
  }
}
