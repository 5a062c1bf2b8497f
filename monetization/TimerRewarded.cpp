/*
 * Switches two sets of objects with the countdown; the readiness callback is asked only at these
 * calls, while displaying.
 */
#include "monetization/TimerRewarded.h"

void TimerRewarded::DisplayChrono(bool display) {
  Timer::DisplayChrono(display);
  const bool offer = display && (!rewardReady || rewardReady());
  for (const mb::Ref<mb::GameObject>& obj : ButtonReward)
    if (obj) obj->setActive(offer);
  for (const mb::Ref<mb::GameObject>& obj : ButtonRewardNoReward)
    if (obj) obj->setActive(!display);
}
