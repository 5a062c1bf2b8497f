#include "monetization/RewardedUpgradeLVLUP.h"

#include "monetization/RewardedVideo.h"
#include "platform/log.h"

void RewardedUpgradeLVLUP::CollectReward() {
  EnableButton();
  rewarded_video::Open(*this, kPlacement,
                       [](RewardedButton& b) { static_cast<RewardedUpgradeLVLUP&>(b).Grant(); });
}

void RewardedUpgradeLVLUP::Grant() {
  Hero* target = hero ? hero.get() : Hero::instance.get();
  if (!target) {
    mb::log::error("RewardedUpgradeLVLUP : no hero to upgrade");
    return;
  }
  target->TryLevelUpUpgrade(upgrade, true);
}
