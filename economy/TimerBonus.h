#pragma once
// A bonus's persisted countdown: when it stops showing (ran out, stopped, or found stopped at
// creation) the bonus manager hears that the bonus is over.
#include "economy/ID_Bonus.h"
#include "economy/Timer.h"

class TimerBonus : public Timer {
 public:
  ID_Bonus ID = ID_Bonus::autoHero;

  void DisplayChrono(bool display) override;
};
