#include "monetization/CTAManager.h"

void CTAManager::Awake() { Instance = this; }
void CTAManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}
void CTAManager::DisplayCTA(CTAType, bool, bool, bool) {}
void CTAManager::DisplayCTABonus(ID_Bonus, bool) {}
void CTAManager::CloseAll() {}
