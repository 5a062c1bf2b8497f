#pragma once
// A catalogue entry: one kind of soldier with its template per level.
#include <string>
#include <vector>

#include "combat/Unit.h"
#include "field/UnitKinds.h"

class ScriptableUnit {
 public:
  using typeGetUnit = ::typeGetUnit;

  int IDUnit = 0;
  std::string nameUnit;
  std::vector<UnitTemplate> levelUnit;  // level 1, 2, ...; its length is the kind's last level
  typeGetUnit howToGet = typeGetUnit::None;
  int waveUnlock = 1;   // level index from which a Buy kind can be bought
  int probaToHave = 10;  // weight in the purchase draw
};
