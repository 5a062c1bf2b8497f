/*
 * Opens the rewarded video on a click; the mystery manager is looked up only when the reward
 * arrives, and without one nothing opens.
 */
#include "monetization/RB_UnlockDance.h"

#include "monetization/RewardedVideo.h"
#include "platform/log.h"
#include "shop/MysteryManager.h"

void RB_UnlockDance::CollectReward() {
  mb::log::info("BUTTON CLICKED");
  RewardedButton::CollectReward();
  rewarded_video::Open(*this, kPlacement, [](RewardedButton&) {
    if (MysteryManager* mystery = MysteryManager::Instance()) mystery->UnlockMysteryGift();
  });
}
