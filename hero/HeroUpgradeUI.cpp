/*
 * Ties the screen's upgrade blocks to the hero's upgrade records and handles showing and hiding
 * the screen. InitHeroUpgrade has to run first, because CheckAvailable works from the map it
 * fills.
 */
#include "hero/HeroUpgradeUI.h"

#include <climits>

#include "flow/GameManager_Game.h"
#include "hero/BoutonUpgradeUI.h"
#include "monetization/NativeAdManger.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "screens/Menu_PANEL.h"
#include "screens/UIController.h"
#include "settings/VibrationManager.h"

// The first block of a type wins. Empty references and types the hero lacks are skipped, and a
// repeated call binds only types still missing from the map.
void HeroUpgradeUI::InitHeroUpgrade(Hero& hero) {
  for (const mb::Ref<BoutonUpgradeUI>& ref : listUpgradeBouton) {
    BoutonUpgradeUI* block = ref.get();
    if (!block || dicoUpgradeUI.count(block->type)) continue;
    const Hero::UpgradeHero* upgrade = hero.GetUpgrade(block->type);
    if (!upgrade) continue;
    block->InitUpgrade(*upgrade, hero);
    dicoUpgradeUI[block->type] = block;
  }
}

void HeroUpgradeUI::DisplayHeroUpgrade(bool display) {
  VibrationManager::VibrateMedium();
  // Read before setActive, so that a repeated show or hide does not repeat the ad view's close or
  // open.
  const bool changes = gameObject().activeSelf() != display;
  gameObject().setActive(display);
  NativeAdManger* ads = NativeAdManger::Instance();
  if (display) {
    // Over everything else the menu shows, whatever was added to it after the screen.
    transform().setSiblingIndex(INT_MAX);
    if (ads && changes) ads->ClosePushView();
    // Lasts only as long as this object, unlike the stored first-time key below.
    if (!alreadyOpen) {
      alreadyOpen = true;
      if (UIController* ui = UIController::Instance.get()) ui->DisplayNotifUpgradeHero(0);
    }
    CheckAvailable();
    if (mb::PlayerPrefs::GetInt(kKeyFirstTimeUpgrade, 0) == 0) {
      mb::PlayerPrefs::SetInt(kKeyFirstTimeUpgrade, 1);
      if (UIController* ui = UIController::Instance.get()) ui->DisplayTuToMenuStep(7);
    }
  } else {
    // The cast gives null under any other kind of manager, and the check is then skipped.
    if (auto* game = dynamic_cast<GameManager_Game*>(GameManager::Instance.get())) game->CheckCanBuy(false);
    if (ads && changes) ads->OpenPushView();
  }
  if (Menu_PANEL* menu = panelMenu.get()) menu->DisplayTopInfo(!display);
}

void HeroUpgradeUI::CheckAvailable() {
  // Empty when InitHeroUpgrade has not run or found no match.
  if (dicoUpgradeUI.empty()) {
    mb::log::error("Forgot Init Upgrade UI");
    return;
  }
  for (auto& [type, ref] : dicoUpgradeUI)
    if (BoutonUpgradeUI* block = ref.get()) block->CheckAvailable();
}

void HeroUpgradeUI::SetNewValue(const Hero::UpgradeHero& upgrade) {
  for (const mb::Ref<BoutonUpgradeUI>& ref : listUpgradeBouton)
    if (BoutonUpgradeUI* block = ref.get(); block && block->type == upgrade.type) {
      block->SetValue(upgrade);
      break;
    }
  if (mb::Animator* preview = heroAnim.get()) preview->play("Reloading");
  // Every block is checked again, since buying one upgrade can change whether the others are
  // affordable.
  CheckAvailable();
}
