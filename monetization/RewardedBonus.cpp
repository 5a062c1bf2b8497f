/*
 * Hands the click on to the bonus screen; with no screen set, it logs an error instead.
 */
#include "monetization/RewardedBonus.h"

#include "monetization/CTAScreen_Bonus.h"
#include "platform/log.h"

void RewardedBonus::CollectReward() {
  EnableButton();
  if (CTAScreen_Bonus* screen = scriptParent.get())
    screen->ValidateBonus();
  else
    mb::log::error("RewardedBonus : no bonus screen to validate");
}
