#pragma once
// The fighting classes a soldier template can use, by the name the unit catalogue gives them
// ("Unit_1", "Unit_Sniper", ...): the unit builder adds the named class to a new unit.
#include <span>
#include <string_view>

#include "platform/scene.h"

class Unit;

struct UnitClassEntry {
  std::string_view name;
  Unit* (*add)(mb::GameObject& go);
};

template <class T>
Unit* AddUnitClassAs(mb::GameObject& go) {
  return go.addComponent<T>();
}

// The army's own classes, and the premium soldiers' (each table in its own file).
std::span<const UnitClassEntry> ArmyUnitClasses();
std::span<const UnitClassEntry> PremiumUnitClasses();

bool IsUnitClass(std::string_view name);
// Adds the named class to `go`; null (and nothing added) for a name that is no unit class.
Unit* AddUnitClass(mb::GameObject& go, std::string_view name);
