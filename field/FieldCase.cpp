/*
 * Keeps one tile of the field in step with its three stored numbers: unit kind, level and stars.
 * At start-up the stored unit is checked against the catalogue and handed to FieldManager, whose
 * placement code calls back into Register; then the tile is locked or opened. From then on each
 * change of occupant is written straight to storage, with -1 as the kind meaning empty. Index has
 * to be set before any of this runs, since it is part of each key.
 */
#include "field/FieldCase.h"

#include <algorithm>

#include "combat/Unit.h"
#include "field/FieldManager.h"
#include "field/UnitsManager.h"
#include "flow/LevelManager.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "settings/StoreFlags.h"
#include "settings/StoredValue.h"

using mb::PlayerPrefs;

void FieldCase::InitUnitOnCase() {
  // A key that was never written reads as -1, the same as an emptied case, so a fresh save
  // restores nothing.
  const int id = PlayerPrefs::GetInt(KeyCase(Index), -1);
  if (id != -1) RestoreUnit(id);
  // Without a LevelManager the player counts as being on level 1.
  const int levelIndex = LevelManager::Instance ? LevelManager::Instance->CurrentLevelIndex : 1;
  // A case stays locked only if all three tests hold. With lvlUnlock 3, level 2 keeps it locked
  // and level 3 opens it; a case authored as unlocked never gets locked here.
  if (isLock && levelIndex < lvlUnlock && !ReadFlag("UnlockAllPos", false))
    lockField();
  else
    UnlockField();
}

void FieldCase::RestoreUnit(int id) {
  FieldManager* field = FieldManager::instance.get();
  UnitsManager* units = UnitsManager::instance.get();
  if (!field || !units) {
    UnRegister();
    return;
  }
  // A saved kind the catalogue does not know empties the case.
  const auto known = units->dicoUnits.find(id);
  const ScriptableUnit* entry = known != units->dicoUnits.end() ? known->second.get() : nullptr;
  if (!entry || entry->levelUnit.empty()) {
    mb::log::warnf("Stored {} = {} is no unit of the catalogue; the case is emptied", KeyCase(Index), id);
    UnRegister();
    return;
  }
  // A level the kind does not have empties the case too; a star count past the level's own
  // is played as the nearest one it has.
  const int levels = static_cast<int>(entry->levelUnit.size());
  const int level = PlayerPrefs::GetInt(KeyLevel(Index), 1);
  if (level < 1 || level > levels) {
    mb::log::warnf("Stored {} = {} is no level of unit {} (1 to {}); the case is emptied", KeyLevel(Index),
                   level, id, levels);
    UnRegister();
    return;
  }
  // Levels count from 1 and the vector from 0, so level 1 reads entry 0. The floor of 1 keeps the
  // star range valid when the record's maxStars is 0 or less.
  const int maxStars = std::max(entry->levelUnit[static_cast<size_t>(level - 1)].record.maxStars, 1);
  const int stars = ReadStoredInt(KeyStars(Index), 1, 1, maxStars);
  // On success Register has already run inside the spawn and written the keys again; on failure
  // they are cleared so the next start does not retry.
  if (!field->SpawnUnitCase(id, level, stars, *this)) UnRegister();
}

// The unit must already carry its final kind, level and stars, because they are saved from it
// here.
void FieldCase::Register(Unit& unit) {
  unitOnIt = &unit;
  unit.EditRange(rangeToAdd);
  mb::PrefsBatch batch;  // a case's three keys are saved together
  PlayerPrefs::SetInt(KeyCase(Index), unit.IDUnit);
  PlayerPrefs::SetInt(KeyLevel(Index), unit.lvlUnit);
  PlayerPrefs::SetInt(KeyStars(Index), unit.lvlStars);
}

// Forgets the unit without destroying its object; that is left to the caller.
void FieldCase::UnRegister() {
  unitOnIt.reset();
  mb::PrefsBatch batch;
  PlayerPrefs::SetInt(KeyCase(Index), -1);
  PlayerPrefs::SetInt(KeyLevel(Index), 1);
  PlayerPrefs::SetInt(KeyStars(Index), 1);
}

// For a unit that changed while staying on its case: only the keys are rewritten, and EditRange is
// not called a second time.
void FieldCase::UpdateData() {
  Unit* unit = unitOnIt.get();
  if (!unit) {
    mb::log::error("No Unit on tile");
    return;
  }
  mb::PrefsBatch batch;
  PlayerPrefs::SetInt(KeyCase(Index), unit->IDUnit);
  PlayerPrefs::SetInt(KeyLevel(Index), unit->lvlUnit);
  PlayerPrefs::SetInt(KeyStars(Index), unit->lvlStars);
}

void FieldCase::lockField() {
  isLock = true;
  FieldManager* field = FieldManager::instance.get();
  // Only the first locked case shows its padlock; the later ones stay out of sight.
  if (field && field->alreadyOnLock) {
    // Hides the whole object, not just the padlock. isLock is already true, so the case still
    // counts as locked in searches for a free place.
    gameObject().setActive(false);
    return;
  }
  if (field) field->alreadyOnLock = true;
  if (visuelCase) visuelCase->setTint(glm::vec4(0.62f, 0.62f, 0.65f, 1.f));
  if (lockObj) lockObj->setActive(true);
  if (textLvl) textLvl->text = "第" + std::to_string(lvlUnlock) + "关";
}

void FieldCase::UnlockField() {
  isLock = false;
  if (visuelCase) visuelCase->clearTint();
  if (lockObj) lockObj->setActive(false);
}

void FieldCase::DisplayCase(bool display) {
  if (visuelCase) visuelCase->setEnabled(display);
  // An unlocked case's padlock is left alone, so showing the field cannot bring it back.
  if (isLock && lockObj) lockObj->setActive(display);
}

void FieldCase::DisplayOverIT(bool display) {
  if (OverIT_Preview) OverIT_Preview->setActive(display);
}
