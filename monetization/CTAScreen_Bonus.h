#pragma once
// The call to action of one timed bonus: while it shows, the menu's bonus offers pause; its
// watch button plays the "fast_mfzs" video and, once it was watched, starts the bonus.
#include <string>

#include "economy/ID_Bonus.h"
#include "monetization/CTAScreen.h"
#include "platform/ui.h"

class CTAScreen_Bonus : public CTAScreen {
 public:
  ID_Bonus ID = ID_Bonus::autoHero;
  // Says how long the bonus runs, from the bonus's own timer, each time the screen shows.
  mb::Ref<mb::Text> durationText;

  void Display(bool display, bool inShop, float buttonDelay) override;
  void InitCTA() override;
  void ValidateBonus();

  // "持续 5 分钟", or in seconds when the duration is no whole number of minutes.
  static std::string DurationLine(int seconds);
};
