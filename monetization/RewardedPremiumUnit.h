#pragma once
// A premium soldier for a video: after the "level_up_mfzs" video the soldier of premiumId is
// put on the field (the one of its kind already there leaves first). While no video is ready
// the button stays in its place but reads as out of use: faded and not pressable.
#include "monetization/RewardedButton.h"
#include "platform/ui.h"

class RewardedPremiumUnit : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "level_up_mfzs";
  static constexpr float kUnavailableAlpha = 0.4f;
  // How often the button asks whether a video is ready (unscaled seconds): every ask is
  // logged, so not every frame.
  static constexpr float kReadinessPeriod = 1.f;

  int premiumId = 0;  // catalogue id of the premium kind
  // Fades the whole button while no video is ready (may be absent).
  mb::Ref<mb::CanvasGroup> look;

  RewardedPremiumUnit() { SetInteractableOFF = true; }

  // Shown as usable only while a video is ready.
  void EnableButton() override;
  void CollectReward() override;

  bool offered() const { return offered_; }

 protected:
  // Ads come and go while the menu is up: the look follows them.
  void Update() override;

 private:
  void Grant();
  void ShowOffer(bool ready);
  bool offered_ = false;
  float nextCheck_ = 0.f;  // unscaled time of the next readiness ask
};
