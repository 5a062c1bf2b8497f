#pragma once
// On a hero upgrade block: after the "upgrade_dj_mfzs" video the block's upgrade goes one level
// up, free when the player cannot pay (the block offers the video only then).
#include "hero/Hero.h"
#include "monetization/RewardedButton.h"

class BoutonUpgradeUI;

class RewardedUpgradeLVLUP : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "upgrade_dj_mfzs";

  Hero::typeUpgrade upgrade = Hero::typeUpgrade::Damage;  // what the containing button upgrades
  mb::Ref<Hero> hero;                                     // the scene's hero when absent
  // The block it sits on, which then buys the level with its bump and sparkle.
  mb::Ref<BoutonUpgradeUI> block;

  void CollectReward() override;

 private:
  void Grant();
};
