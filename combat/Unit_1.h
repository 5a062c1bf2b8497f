#pragma once
// The plain soldier: each shot lands at once on its target.
#include "combat/Unit.h"

class Unit_1 : public Unit {
 public:
  void Shoot() override;
};
