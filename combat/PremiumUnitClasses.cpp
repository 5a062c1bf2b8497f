// The premium soldiers' classes, by the names the unit catalogue gives them.
#include "combat/UnitClasses.h"
#include "combat/Unit_1.h"

std::span<const UnitClassEntry> PremiumUnitClasses() {
  static const UnitClassEntry table[] = {
      {"Unit_Railgun", AddUnitClassAs<Unit_1>},
      {"Unit_Flamethrower", AddUnitClassAs<Unit_1>},
      {"Unit_Spy", AddUnitClassAs<Unit_1>},
  };
  return table;
}
