#pragma once
// Switches the way into the treasure room between the plain button (a full road) and the
// rewarded one with its no-thanks.
#include "platform/scene.h"

class TR_ManageDisplaying : public mb::Component {
 public:
  static inline mb::Ref<TR_ManageDisplaying> Instance;

  mb::Ref<mb::GameObject> _goToChestRoomButton;
  mb::Ref<mb::GameObject> _rewardedButtonChestRoom;
  mb::Ref<mb::GameObject> _noThanksRewardedChestRoom;

  void EnableChestRoomRewarded();
  void EnableGoToChestRoomButton();

 protected:
  void Awake() override;
};
