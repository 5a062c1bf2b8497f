/*
 * Offers a premium unit for a video and keeps the button's look in step with the video's
 * readiness. EnableButton applies the look at once, while Update asks again once per period and
 * redraws only on a change. A watched video leads to Grant, which places the unit.
 */
#include "monetization/RewardedPremiumUnit.h"

#include "platform/engine.h"

#include "combat/PremiumRoster.h"
#include "monetization/MonetizationManager.h"
#include "monetization/RewardedVideo.h"

void RewardedPremiumUnit::EnableButton() {
  RewardedButton::EnableButton();
  // Must follow the base call, which makes the button interactable whether or not a video is
  // ready.
  ShowOffer(rewarded_video::Ready(kPlacement));
}

void RewardedPremiumUnit::ShowOffer(bool ready) {
  offered_ = ready;
  if (mb::Button* b = button()) b->setInteractable(ready);
  if (mb::CanvasGroup* group = look.get()) group->setAlpha(ready ? 1.f : kUnavailableAlpha);
}

void RewardedPremiumUnit::Update() {
  if (!MonetizationManager::Instance) return;  // no manager: the button keeps its authored state
  // Unscaled time keeps the checks going while the game's time scale is 0.
  const float now = engine().time().unscaledTime();
  if (now < nextCheck_) return;
  nextCheck_ = now + kReadinessPeriod;
  const bool ready = rewarded_video::Ready(kPlacement);
  if (ready != offered_) ShowOffer(ready);
}

void RewardedPremiumUnit::CollectReward() {
  EnableButton();
  rewarded_video::Open(*this, kPlacement,
                       [](RewardedButton& b) { static_cast<RewardedPremiumUnit&>(b).Grant(); });
}

void RewardedPremiumUnit::Grant() { PremiumRoster::Place(premiumId); }
