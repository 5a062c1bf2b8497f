#pragma once
// A direct reward button left for a later reward: its click only says so in the log.
#include "monetization/RewardedButton.h"

class RB_RewardMultiplier : public RewardedButton {
 public:
  void CollectReward() override;
};
