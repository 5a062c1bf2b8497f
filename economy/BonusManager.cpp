#include "economy/BonusManager.h"

void BonusManager::Awake() { instance = this; }
void BonusManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}
bool BonusManager::isBonusActivate(ID_Bonus) const { return false; }
void BonusManager::ActivateEffectBonus(ID_Bonus) {}
void BonusManager::StopBonus(ID_Bonus) {}
void BonusManager::StartDisplayWidget() {}
void BonusManager::StopDisplayWidget() {}
void BonusManager::OpenCTA() {}
