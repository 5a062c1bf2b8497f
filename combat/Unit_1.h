#pragma once
// The plain soldier: each shot lands at once on its target.
#include "combat/Unit.h"

class Unit_1 : public Unit {
 public:
  void Shoot() override;
  // The direct hit: `unit`'s current target takes its damage at once, with a hit flash.
  static void HitTarget(Unit& unit);
};
