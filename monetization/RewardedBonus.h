#pragma once
// The watch button of a bonus call to action: its click asks the screen for the video.
#include "monetization/RewardedButton.h"
#include "platform/object.h"

class CTAScreen_Bonus;

class RewardedBonus : public RewardedButton {
 public:
  mb::Ref<CTAScreen_Bonus> scriptParent;

  void CollectReward() override;
};
