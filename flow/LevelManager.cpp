/*
 * Restores the level number when the scene wakes, hands it to the units manager, and stores it
 * again on each LevelUp, stopping at kMaxLevel.
 */
#include "flow/LevelManager.h"

#include <algorithm>

#include "field/UnitsManager.h"
#include "platform/storage.h"
#include "settings/StoredValue.h"

void LevelManager::Awake() {
  Instance = this;
  CurrentLevelIndex = ReadStoredInt(Key_CurrentLevel, 1, 1, kMaxLevel);
  if (CurrentLevelIndex < static_cast<int>(levelHolder.size()))
    for (size_t i = 0; i < levelHolder.size(); ++i)
      if (mb::GameObject* holder = levelHolder[i].get())
        holder->setActive(CurrentLevelIndex == static_cast<int>(i) + 1);
  unitManager = UnitsManager::instance;
  if (UnitsManager* units = unitManager.get()) units->Init(CurrentLevelIndex);
}

void LevelManager::OnDestroy() {
  // Another manager may already have taken Instance, so it is cleared only while it still points
  // here.
  if (Instance.get() == this) Instance = nullptr;
}

void LevelManager::LevelUp() {
  CurrentLevelIndex = std::min(CurrentLevelIndex + 1, kMaxLevel);
  mb::PlayerPrefs::SetInt(Key_CurrentLevel, CurrentLevelIndex);
}
