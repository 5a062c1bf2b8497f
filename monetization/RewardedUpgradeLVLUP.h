#pragma once
// On a hero upgrade button: after the "upgrade_dj_mfzs" video that upgrade goes one level up
// for free, past its last level too.
#include "hero/Hero.h"
#include "monetization/RewardedButton.h"

class RewardedUpgradeLVLUP : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "upgrade_dj_mfzs";

  Hero::typeUpgrade upgrade = Hero::typeUpgrade::Damage;  // what the containing button upgrades
  mb::Ref<Hero> hero;                                     // the scene's hero when absent

  void CollectReward() override;

 private:
  void Grant();
};
