#include "monetization/RewardedX3.h"

#include "economy/MiniGameCurrencyUI.h"
#include "platform/publisher.h"

void RewardedX3::CollectReward() {
  EnableButton();
  ShowRewardedVideo();
}

void RewardedX3::ShowRewardedVideo() {
  MiniGameCurrencyUI* wheel = minGameScript.get();
  if (!wheel) return;
  wheel->PressReward();
  wheel->CollectCurrencyRewarded();
  // Paid at once (a free level) or by the video's end; otherwise the needle waits for the
  // video to go away.
  awaitingVideo_ = !wheel->collected;
}

void RewardedX3::RewardedClosed() {
  if (MiniGameCurrencyUI* wheel = minGameScript.get()) wheel->ContinueReward();
}

void RewardedX3::Update() {
  const mb::Button* b = button();
  const bool pressed = b && b->showsPressed();
  MiniGameCurrencyUI* wheel = minGameScript.get();
  if (wheel && pressed != wasPressed_ && !awaitingVideo_) {
    if (pressed)
      wheel->PressReward();
    else if (!wheel->collected)
      wheel->ContinueReward();
  }
  wasPressed_ = pressed;
  // The video is over when its overlay is gone; without the reward the needle runs on.
  if (awaitingVideo_ && !mb::AdService::showing()) {
    awaitingVideo_ = false;
    if (wheel && !wheel->collected) RewardedClosed();
  }
}
