#pragma once
// The endless page's skip button: after a watched "mission_mfzs" video the endless cool-down
// stops, and the next run can start at once. It is shown only while the cool-down runs and
// the video is ready.
#include "economy/Timer.h"
#include "monetization/RewardedButton.h"

class RewardedENDLESS_ENDChrono : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "mission_mfzs";

  mb::Ref<Timer> timerEndLess;

  void EnableButton() override;
  void CollectReward() override;

  // The skip is worth offering: the timer counts down and the video is ready.
  static bool Offered(const Timer* timer);
};
