/*
 * Adds a timed bonus to the basic screen. Display pauses or restarts the bonus widget around the
 * base class's work, InitCTA fills in the duration just before showing, and ValidateBonus plays
 * the video whose reward starts the bonus and closes the screen.
 */
#include "monetization/CTAScreen_Bonus.h"

#include <fmt/format.h>

#include "economy/BonusManager.h"
#include "economy/TimerBonus.h"
#include "monetization/NativeAdManger.h"
#include "platform/log.h"

void CTAScreen_Bonus::Display(bool display, bool inShop, float buttonDelay) {
  if (BonusManager* bonuses = BonusManager::instance.get()) {
    if (display)
      bonuses->StopDisplayWidget();
    else
      bonuses->StartDisplayWidget();
  }
  CTAScreen::Display(display, inShop, buttonDelay);
}

std::string CTAScreen_Bonus::DurationLine(int seconds) {
  // 300 gives 5 minutes; 90 stays 90 seconds, and so does 0, which the first test keeps out of the
  // minutes branch.
  if (seconds > 0 && seconds % 60 == 0) return fmt::format("持续 {} 分钟", seconds / 60);
  return fmt::format("持续 {} 秒", seconds);
}

void CTAScreen_Bonus::InitCTA() {
  mb::Text* text = durationText.get();
  if (!text) return;
  const BonusManager* bonuses = BonusManager::instance.get();
  const BonusScript* bonus = bonuses ? bonuses->script(ID) : nullptr;
  const TimerBonus* timer = bonus ? bonus->timerBonus.get() : nullptr;
  if (!timer) {
    mb::log::warnf("CTAScreen_Bonus : no timer for {}, its duration is not shown", bonusName(ID));
    // Emptied so that a duration from an earlier showing does not linger.
    text->setText("");
    return;
  }
  text->setText(DurationLine(timer->secondsToCompleteEvent));
}

void CTAScreen_Bonus::ValidateBonus() {
  NativeAdManger* ads = NativeAdManger::Instance();
  if (!ads) {
    mb::log::error("CTAScreen_Bonus : no ad manager, the bonus video cannot be shown");
    return;
  }
  // The video can outlast this screen, so the callback holds a Ref and checks it instead of
  // capturing a bare pointer.
  mb::Ref<CTAScreen_Bonus> self(this);
  ads->OpenAd("fast_mfzs", [self] {
    CTAScreen_Bonus* screen = self.get();
    if (!screen) return;
    if (BonusManager* bonuses = BonusManager::instance.get())
      bonuses->ActivateEffectBonus(screen->ID);
    else
      mb::log::errorf("CTAScreen_Bonus : no bonus manager, {} is not started", bonusName(screen->ID));
    screen->ExitCTA();
  });
}
