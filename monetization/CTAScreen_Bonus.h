#pragma once
// The call to action of one timed bonus: while it shows, the menu's bonus offers pause; its
// watch button plays the "fast_mfzs" video and, once it was watched, starts the bonus.
#include "economy/ID_Bonus.h"
#include "monetization/CTAScreen.h"

class CTAScreen_Bonus : public CTAScreen {
 public:
  ID_Bonus ID = ID_Bonus::autoHero;

  void Display(bool display, bool inShop, float buttonDelay) override;
  void ValidateBonus();
};
