#pragma once
// A running fight stops when the game's window loses the focus (another window is chosen, or
// this one is minimised): enemies would otherwise walk on to the base unseen. It is the game
// controller's pause (time scale 0, as the settings and the exit panel use), and the focus
// coming back gives the fight its speed again, unless something else (an ad, the exit panel,
// a tutorial's pause) took the time scale over meanwhile: then that keeps it. The menu and
// the result screens are left alone.
#include "platform/scene.h"

class FocusPause : public mb::Component {
 public:
  // Whether the fight stands still because the focus went away.
  bool holding() const { return holding_; }

 protected:
  void Update() override;

 private:
  bool focused_ = true;
  bool holding_ = false;
  float scaleBefore_ = 1.f;
};

void CreateFocusPause(mb::SceneManager& scenes);
