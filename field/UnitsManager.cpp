// Placeholder bodies until this class lands.
#include "field/UnitsManager.h"

void UnitsManager::Init(int) {}
UnitTemplate* UnitsManager::GetUnit(int, int, int) { return nullptr; }
std::vector<UnitTemplate*> UnitsManager::GetAllUnitsAvailableToBuy(int) { return {}; }
void UnitsManager::SellUnit(int) {}
void UnitsManager::SetPrice() {}
void UnitsManager::UpdatePrice() {}
bool UnitsManager::CanbeUpgrade(const Unit&) { return false; }
