#include "field/FieldCase.h"

#include "combat/Unit.h"
#include "field/FieldManager.h"
#include "flow/LevelManager.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "settings/StoreFlags.h"

using mb::PlayerPrefs;

void FieldCase::InitUnitOnCase() {
  const int id = PlayerPrefs::GetInt(KeyCase(Index), -1);
  if (id != -1) {
    const int level = PlayerPrefs::GetInt(KeyLevel(Index), 1);
    const int stars = PlayerPrefs::GetInt(KeyStars(Index), 1);
    FieldManager* field = FieldManager::instance.get();
    // A saved kind the catalogue no longer knows empties the case.
    if (!field || !field->SpawnUnitCase(id, level, stars, *this)) UnRegister();
  }
  const int levelIndex = LevelManager::Instance ? LevelManager::Instance->CurrentLevelIndex : 1;
  if (isLock && levelIndex < lvlUnlock && !ReadFlag("UnlockAllPos", false))
    lockField();
  else
    UnlockField();
}

void FieldCase::Register(Unit& unit) {
  unitOnIt = &unit;
  unit.EditRange(rangeToAdd);
  mb::PrefsBatch batch;  // a case's three keys are saved together
  PlayerPrefs::SetInt(KeyCase(Index), unit.IDUnit);
  PlayerPrefs::SetInt(KeyLevel(Index), unit.lvlUnit);
  PlayerPrefs::SetInt(KeyStars(Index), unit.lvlStars);
}

void FieldCase::UnRegister() {
  unitOnIt.reset();
  mb::PrefsBatch batch;
  PlayerPrefs::SetInt(KeyCase(Index), -1);
  PlayerPrefs::SetInt(KeyLevel(Index), 1);
  PlayerPrefs::SetInt(KeyStars(Index), 1);
}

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
  if (isLock && lockObj) lockObj->setActive(display);
}

void FieldCase::DisplayOverIT(bool display) {
  if (OverIT_Preview) OverIT_Preview->setActive(display);
}
