#pragma once
// A soldier that fires explosive projectiles (rockets, shells): one from every muzzle, flown
// to a point just ahead of the target, blowing up there and throwing the enemies it kills.
#include "combat/Unit.h"

class Unit_Projectile : public Unit {
 public:
  void Shoot() override;
};
