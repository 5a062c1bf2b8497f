/*
 * Opens the video on a click and raises the upgrade once it is watched. Grant goes through the
 * block when there is one, and otherwise to the hero directly.
 */
#include "monetization/RewardedUpgradeLVLUP.h"

#include "hero/BoutonUpgradeUI.h"
#include "monetization/RewardedVideo.h"
#include "platform/log.h"

void RewardedUpgradeLVLUP::CollectReward() {
  EnableButton();
  rewarded_video::Open(*this, kPlacement,
                       [](RewardedButton& b) { static_cast<RewardedUpgradeLVLUP&>(b).Grant(); });
}

void RewardedUpgradeLVLUP::Grant() {
  if (BoutonUpgradeUI* owner = block.get()) {
    owner->LevelUp(true);
    // Leaving here keeps one video from also raising the level a second time through the hero
    // below.
    return;
  }
  Hero* target = hero ? hero.get() : Hero::instance.get();
  if (!target) {
    mb::log::error("RewardedUpgradeLVLUP : no hero to upgrade");
    return;
  }
  target->TryLevelUpUpgrade(upgrade, true);
}
