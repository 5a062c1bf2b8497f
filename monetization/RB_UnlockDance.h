#pragma once
// The mystery gift's unlock button: after a watched "mystery_mfzs" video the full gauge's gift
// opens. A video closed early or not ready opens nothing (the ad manager tells the player why).
#include "monetization/RewardedButton.h"

class RB_UnlockDance : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "mystery_mfzs";

  void CollectReward() override;
};
