#pragma once
// The hero's upgrade screen as the hero sees it: whether it has been opened in this scene,
// the buttons it builds from the hero, and the new values after a purchase. The screen
// itself fills these in.
#include "hero/Hero.h"
#include "platform/scene.h"

class HeroUpgradeUI : public mb::Component {
 public:
  bool alreadyOpen = false;
  int buttonsBuilt = 0;  // upgrade records handed over by the last InitHeroUpgrade

  virtual void InitHeroUpgrade(Hero& hero);
  virtual void SetNewValue(const Hero::UpgradeHero& upgrade);
};
