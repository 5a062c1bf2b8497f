/*
 * Switches the countdown's display, then stops its bonus when it hides.
 */
#include "economy/TimerBonus.h"

#include "economy/BonusManager.h"

void TimerBonus::DisplayChrono(bool display) {
  Timer::DisplayChrono(display);
  if (!display)
    if (BonusManager* manager = BonusManager::instance.get()) manager->StopBonus(ID);
}
