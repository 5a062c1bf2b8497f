#pragma once
// Free coins at a click, no video: CoinRewardAmount coins into the balance at once. Its text
// reads "+" + the amount from the scene's start. With a cool-down timer the gift can be taken
// only while that timer is not running, and taking it starts the timer.
#include "monetization/RewardedButton.h"
#include "platform/ui.h"

class Timer;

class RB_FreeCurrency : public RewardedButton {
 public:
  int CoinRewardAmount = 100;
  // At the scene's start the amount grows to the price of the next unit when that is more,
  // so the gift keeps buying a soldier as prices rise.
  bool amountFromUnitPrice = false;
  mb::Ref<mb::Text> RewardAmountDisplayer;
  mb::Ref<Timer> cooldown;  // may be absent: then the gift is always there

  // Shown only while the cool-down rests: the monetization manager's start pass may not bring
  // back a gift whose timer is running.
  void EnableButton() override;
  void CollectReward() override;
  // Shows "+" + CoinRewardAmount (the scene start does it; call again after changing the amount).
  void DisplayAmount();

 protected:
  void SceneStart() override;
};
