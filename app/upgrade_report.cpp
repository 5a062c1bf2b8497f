/*
 * Reports the hero's upgrades in two forms, bought levels from the Hero and on-screen blocks from
 * the menu's panel. Both take their keys from fieldName, so a script finds the same upgrade under
 * the same name in each.
 */
#include "app/upgrade_report.h"

#include "hero/BoutonUpgradeUI.h"
#include "hero/Hero.h"
#include "hero/HeroUpgradeUI.h"
#include "screens/Menu_PANEL.h"

namespace mb::app {

namespace {

const char* fieldName(Hero::typeUpgrade type) {
  switch (type) {
    case Hero::typeUpgrade::Damage: return "damage";
    case Hero::typeUpgrade::Bullet: return "bullet";
    case Hero::typeUpgrade::Reload: return "reload";
  }
  return "damage";
}

bool shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

nlohmann::json heroUpgradeLevels(const Hero& hero) {
  nlohmann::json levels = nlohmann::json::object();
  for (const auto& [type, upgrade] : hero.dicoUpgrade) levels[fieldName(type)] = upgrade.lvlUpgrade;
  return levels;
}

nlohmann::json upgradeScreenReport(const Menu_PANEL* menu) {
  const HeroUpgradeUI* screen = menu ? menu->panelUpgrade.get() : nullptr;
  // activeInHierarchy also counts the screen as closed when a parent is hidden.
  if (!screen || !screen->gameObject().activeInHierarchy()) return nullptr;
  nlohmann::json blocks = nlohmann::json::object();
  for (const auto& [type, ref] : screen->dicoUpgradeUI) {
    const BoutonUpgradeUI* block = ref.get();
    Hero* hero = block ? block->heroScript.get() : nullptr;
    const Hero::UpgradeHero* upgrade = hero ? hero->GetUpgrade(type) : nullptr;
    // A block without a hero, or whose hero lacks this upgrade, is left out, so readers cannot
    // count on all three keys.
    if (!upgrade) continue;
    // At level 5 with lvlMax 5 the price is null and the offer "maxed", even if the video button
    // is still active.
    const bool maxed = upgrade->lvlUpgrade >= block->lvlMax;
    blocks[fieldName(type)] = {
        {"level", upgrade->lvlUpgrade},
        {"max", block->lvlMax},
        {"value", upgrade->currentMAXUpgrade},
        {"price", maxed ? nlohmann::json(nullptr) : nlohmann::json(upgrade->NextPrice())},
        {"offer", maxed ? "maxed" : shown(block->Button_LvlUP_Rewarded) ? "video" : "coins"}};
  }
  return blocks;
}

}  // namespace mb::app
