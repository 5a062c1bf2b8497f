// Placeholder bodies until this class lands.
#include "economy/CurrencyManager.h"

void CurrencyManager::AddCurrency(float, float) {}
bool CurrencyManager::RemoveCurrency(float) { return false; }
void CurrencyManager::AddTMPCurrency(float) {}
void CurrencyManager::AddTMPCurrency(float, float) {}
void CurrencyManager::SetTMPCurrency(float) {}
void CurrencyManager::MultiplicateTMPCurrency(float) {}
void CurrencyManager::SwitchTMPtoTotalCurrency(float, mb::Transform*) {}
void CurrencyManager::CollectFromSpecialText(mb::Text*, float) {}
void CurrencyManager::HideCurrencyDisplayer() {}
void CurrencyManager::ShowCurrencyDisplayer() {}
void CurrencyManager::EmptyCurrency() {}
