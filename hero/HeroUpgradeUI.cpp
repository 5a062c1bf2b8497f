#include "hero/HeroUpgradeUI.h"

void HeroUpgradeUI::InitHeroUpgrade(Hero& hero) { buttonsBuilt = static_cast<int>(hero.dicoUpgrade.size()); }

void HeroUpgradeUI::SetNewValue(const Hero::UpgradeHero&) {}
