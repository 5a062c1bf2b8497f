#pragma once
// The choose-a-unit reward pop-up: one card per unit type the catalogue offers at the
// field's lowest unit level, at the field's lowest star count.
#include <vector>

#include "combat/Unit.h"
#include "screens/PopUP.h"

class RewardedUnit_Script;

class PopUP_Reward : public PopUP {
 public:
  bool watchedRewarded = false;
  std::vector<mb::Ref<RewardedUnit_Script>> listButtonRewarded;

  void Display(bool display) override;
  void InitPopUP() override;
  // Fills the cards in order with `units` at `stars` stars; units past the last card are
  // dropped, each with an error line.
  void FillButtons(const std::vector<UnitTemplate*>& units, int stars);
};
