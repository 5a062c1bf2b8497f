/*
 * Checks a premium unit's id against the catalogue, then swaps it onto the field through
 * FieldManager.
 */
#include "combat/PremiumRoster.h"

#include "combat/Unit.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "field/UnitsManager.h"
#include "platform/log.h"

namespace PremiumRoster {

bool Place(int id) {
  UnitsManager* units = UnitsManager::instance.get();
  FieldManager* field = FieldManager::instance.get();
  if (!units || !field) {
    mb::log::errorf("Premium unit {} : no field to place it on", id);
    return false;
  }
  const UnitTemplate* unit = units->GetUnit(id, 1, 1);
  // Every refusal comes before the first change to the field, so a bad id never costs the player
  // the unit already standing there.
  if (!unit || !unit->valid() || unit->record.howToGet != typeGetUnit::Premium) {
    mb::log::errorf("Premium unit {} : not a premium kind of the catalogue", id);
    return false;
  }
  if (FieldCase* same = field->IsUnitOnField(unit->record.unitEnum)) field->DeleteUnitOnCase(*same);
  field->SpawnUnitPremium(id);
  return true;
}

}  // namespace PremiumRoster
