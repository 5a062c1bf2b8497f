/*
 * A click refreshes the button's shown state and writes one log line.
 */
#include "monetization/RB_RewardMultiplier.h"

#include "platform/log.h"

void RB_RewardMultiplier::CollectReward() {
  EnableButton();
  mb::log::info("CODE YOUR OWN BEHAVIOUR HERE");
}
