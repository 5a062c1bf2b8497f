/*
 * Resolves a class name from the unit catalogue to a function that adds that class to a game
 * object, searching the army table first and the premium table second. IsUnitClass and
 * AddUnitClass share the one search, so they agree on which names exist.
 */
#include "combat/UnitClasses.h"

#include "combat/Unit_1.h"
#include "combat/Unit_DroneOperator.h"
#include "combat/Unit_Projectile.h"
#include "combat/Unit_Sniper.h"
#include "combat/Unit_Thrower.h"

namespace {

const UnitClassEntry* find(std::string_view name) {
  for (std::span<const UnitClassEntry> table : {ArmyUnitClasses(), PremiumUnitClasses()})
    for (const UnitClassEntry& e : table)
      if (e.name == name) return &e;
  return nullptr;
}

}  // namespace

std::span<const UnitClassEntry> ArmyUnitClasses() {
  // Static because the returned span only points at the table.
  static const UnitClassEntry table[] = {
      {"Unit_1", AddUnitClassAs<Unit_1>},
      {"Unit_Projectile", AddUnitClassAs<Unit_Projectile>},
      {"Unit_Sniper", AddUnitClassAs<Unit_Sniper>},
      {"Unit_Thrower", AddUnitClassAs<Unit_Thrower>},
      {"Unit_DroneOperator", AddUnitClassAs<Unit_DroneOperator>},
  };
  return table;
}

bool IsUnitClass(std::string_view name) { return find(name) != nullptr; }

Unit* AddUnitClass(mb::GameObject& go, std::string_view name) {
  const UnitClassEntry* e = find(name);
  return e ? e->add(go) : nullptr;
}
