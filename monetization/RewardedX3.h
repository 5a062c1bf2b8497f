#pragma once
// The wheel's rewarded collect: held down it stops the needle, let go it lets it run on;
// its click collects the multiplied coins (after a rewarded video above the first levels).
#include "monetization/RewardedButton.h"
#include "platform/object.h"

class MiniGameCurrencyUI;

class RewardedX3 : public RewardedButton {
 public:
  mb::Ref<MiniGameCurrencyUI> minGameScript;

  void CollectReward() override;
  // Asks the wheel to collect and pauses its needle.
  void ShowRewardedVideo();
  // The video closed without its reward (unready, failed or cut short): the needle runs on.
  void RewardedClosed() override;

 protected:
  // Watches the press (the interface has no press event for a button) and the ad overlay.
  void Update() override;

 private:
  bool wasPressed_ = false;
  bool awaitingVideo_ = false;
};
