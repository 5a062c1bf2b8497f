// The premium soldiers' classes, by the names the unit catalogue gives them.
#include "combat/UnitClasses.h"
#include "combat/Unit_Flamethrower.h"
#include "combat/Unit_Railgun.h"
#include "combat/Unit_Spy.h"

std::span<const UnitClassEntry> PremiumUnitClasses() {
  static const UnitClassEntry table[] = {
      {"Unit_Railgun", AddUnitClassAs<Unit_Railgun>},
      {"Unit_Flamethrower", AddUnitClassAs<Unit_Flamethrower>},
      {"Unit_Spy", AddUnitClassAs<Unit_Spy>},
  };
  return table;
}
