#pragma once
// The rewarded buttons that put a unit on the field: a card of the choose-a-unit pop-up
// (after a video), a random unit and a fixed unit (both at once, no video).
#include "monetization/RewardedButton.h"

class PopUP_Reward;
class RewardedUnit_Script;

// On a card of the choose-a-unit pop-up: after the "level_up_mfzs" video the card's unit is
// placed with its type, level and stars, and the pop-up closes.
class RewardedChooseUnit : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "level_up_mfzs";

  mb::Ref<PopUP_Reward> popUP;
  mb::Ref<RewardedUnit_Script> rewardParent;

  void CollectReward() override;

 private:
  void Grant();
};

// A random buyable unit of level 1 with lvlStars stars, at once.
class RewardedBuyRandomUnit : public RewardedButton {
 public:
  mb::Ref<PopUP_Reward> popUP;
  int lvlStars = 1;

  void CollectReward() override;
};

// The unit of type 1 at level 2 with 1 star, at once.
class RewardedBuyUNIT : public RewardedButton {
 public:
  mb::Ref<PopUP_Reward> popUP;

  void CollectReward() override;
};
