/*
 * Flips between two sets of buttons, the direct one to the chest room or the rewarded one with its
 * no-thanks button, passing over unset references.
 */
#include "shop/TR_ManageDisplaying.h"

namespace {
void setShown(const mb::Ref<mb::GameObject>& go, bool shown) {
  if (go) go->setActive(shown);
}
}  // namespace

void TR_ManageDisplaying::Awake() {
  // The first one awake keeps Instance; a later one doesn't replace it.
  if (!Instance) Instance = this;
}

void TR_ManageDisplaying::EnableChestRoomRewarded() {
  setShown(_goToChestRoomButton, false);
  setShown(_rewardedButtonChestRoom, true);
  setShown(_noThanksRewardedChestRoom, true);
}

void TR_ManageDisplaying::EnableGoToChestRoomButton() {
  setShown(_goToChestRoomButton, true);
  setShown(_rewardedButtonChestRoom, false);
  setShown(_noThanksRewardedChestRoom, false);
}
