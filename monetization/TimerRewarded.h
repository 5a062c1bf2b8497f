#pragma once
// A countdown that offers a rewarded button while it runs (to skip the wait) and other
// objects while it does not.
#include <functional>
#include <vector>

#include "economy/Timer.h"

class TimerRewarded : public Timer {
 public:
  std::vector<mb::Ref<mb::GameObject>> ButtonReward;          // shown while the countdown shows
  std::vector<mb::Ref<mb::GameObject>> ButtonRewardNoReward;  // shown while it does not
  // When set, ButtonReward also needs it to answer true (the advertisement is ready): an
  // offer the player cannot take is not shown.
  std::function<bool()> rewardReady;

  void DisplayChrono(bool display) override;
};
