/*
 * Ties a button's click to CollectReward and its visibility to the monetization manager. OnEnable
 * and the scene start both lead to Initialize, which registers the button and then shows it; later
 * enables only show it again. Without a manager the button keeps the state it has.
 */
#include "monetization/RewardedButton.h"

#include "monetization/MonetizationManager.h"

mb::Button* RewardedButton::button() const { return gameObject().getComponent<mb::Button>(); }

void RewardedButton::Awake() {
  if (mb::Button* b = button()) {
    // The listener holds a Ref and checks it, so a click that comes after this component is gone
    // does nothing.
    mb::Ref<RewardedButton> self(this);
    b->onClick.add([self] {
      if (RewardedButton* rb = self.get()) rb->CollectReward();
    });
  }
}

void RewardedButton::Start() { SceneStart(); }

void RewardedButton::SceneStart() {
  // This runs even when OnEnable has already set inited, which registers a button first enabled
  // before the manager existed.
  if (MonetizationManager::Instance) Initialize();
}

void RewardedButton::Initialize() {
  // Must be set before UpdateStatus runs, or the two would call each other without end.
  inited = true;
  if (!MonetizationManager::Instance) return;
  MonetizationManager::Register(*this);
  UpdateStatus();
}

void RewardedButton::OnEnable() { UpdateStatus(); }

void RewardedButton::UpdateStatus() {
  if (!inited) {
    Initialize();  // which comes back here once registered
    return;
  }
  if (MonetizationManager::Instance) EnableButton();
}

void RewardedButton::OnDestroy() {
  if (MonetizationManager::Instance) MonetizationManager::Unregister(*this);
}

void RewardedButton::SetShownState(bool shown) {
  // SetInteractableOFF is tested first: with parentActivation set as well, objToActivate is left
  // alone.
  if (SetInteractableOFF) {
    if (mb::Button* b = button()) b->setInteractable(shown);
  } else if (parentActivation) {
    if (mb::GameObject* target = objToActivate.get()) target->setActive(shown);
  } else {
    gameObject().setActive(shown);
  }
}

void RewardedButton::EnableButton() { SetShownState(true); }
void RewardedButton::DisableButton() { SetShownState(false); }
void RewardedButton::SetStatus(bool isActive) { isActive ? EnableButton() : DisableButton(); }
void RewardedButton::CollectReward() { EnableButton(); }
