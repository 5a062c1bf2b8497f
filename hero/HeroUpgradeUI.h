#pragma once
// The hero upgrade screen: one block per upgrade (damage, magazine, reload) with its value,
// level and price, the hero turning in a preview that reloads after each purchase. The hero
// owns the upgrades and the rules of buying them; the screen shows them and forwards presses.
#include <map>
#include <vector>

#include "hero/Hero.h"
#include "platform/animation.h"
#include "platform/scene.h"

class BoutonUpgradeUI;
class Menu_PANEL;

class HeroUpgradeUI : public mb::Component {
 public:
  // The key is stored with its letters as the save files have always had them.
  static constexpr const char* kKeyFirstTimeUpgrade = "FirstTimeUpgade";

  std::vector<mb::Ref<BoutonUpgradeUI>> listUpgradeBouton;
  std::map<Hero::typeUpgrade, mb::Ref<BoutonUpgradeUI>> dicoUpgradeUI;
  mb::Ref<mb::Animator> heroAnim;
  mb::Ref<Menu_PANEL> panelMenu;
  bool alreadyOpen = false;

  virtual void InitHeroUpgrade(Hero& hero);
  void DisplayHeroUpgrade(bool display);
  void CheckAvailable();
  virtual void SetNewValue(const Hero::UpgradeHero& upgrade);

  bool Shown() const { return gameObject().activeSelf(); }
};
