// Placeholder bodies until this class lands.
#include "field/FieldManager.h"

void FieldManager::Init() {}
FieldManager::posCamFieldCount FieldManager::GetPosCam() { return {}; }
bool FieldManager::HasFreePlace() { return false; }
void FieldManager::SpawnUnit(int, int, int) {}
void FieldManager::SpawnUnitRandom(int, int) {}
void FieldManager::StartGameField() {}
void FieldManager::DestroyUnit() {}
int FieldManager::UnitMinLvl() { return 0; }
int FieldManager::UnitMinStarLvl() { return 0; }
bool FieldManager::CheckUnlockCase(int) { return false; }
void FieldManager::DisplayField(bool, bool) {}
