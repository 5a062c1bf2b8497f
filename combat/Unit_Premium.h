#pragma once
// The base of the premium soldiers (the ray gun, the flamethrower, the spy): it fights as a
// unit does; only the bin differs, since a premium soldier was never bought.
#include "combat/Unit.h"

class Unit_Premium : public Unit {
 public:
  // Leaves the field into the bin without paying anything for it.
  void GoToBin(bool Sell) override;
};
