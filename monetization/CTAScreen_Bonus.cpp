#include "monetization/CTAScreen_Bonus.h"

#include "economy/BonusManager.h"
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

void CTAScreen_Bonus::ValidateBonus() {
  NativeAdManger* ads = NativeAdManger::Instance();
  if (!ads) {
    mb::log::error("CTAScreen_Bonus : no ad manager, the bonus video cannot be shown");
    return;
  }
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
