/*
 * Compares the window's focus with the last known one each frame, pausing a running fight on a
 * loss and restoring its speed on the return.
 */
#include "flow/FocusPause.h"

#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"

void FocusPause::Update() {
  const bool focused = engine().input().focused();
  if (focused == focused_) return;
  focused_ = focused;
  GameManager_Game* game = GameManager_Game::Get();
  mb::Time& time = engine().time();
  if (!focused) {
    // Already still (the exit panel, an ad, a tutorial's pause): that pause goes on as it is.
    if (!game || !game->InGame() || time.timeScale() == 0.f) return;
    // Read before PauseGame sets the scale to 0; otherwise the fight would come back at 0.
    scaleBefore_ = time.timeScale();
    holding_ = true;
    game->PauseGame(true);
    mb::log::info("The window lost the focus: the fight is paused");
    return;
  }
  if (!holding_) return;
  holding_ = false;
  if (time.timeScale() != 0.f || !game || !game->InGame()) return;
  time.setTimeScale(scaleBefore_);
  mb::log::info("The window has the focus again: the fight goes on");
}

void CreateFocusPause(mb::SceneManager& scenes) { scenes.create("FocusPause")->addComponent<FocusPause>(); }
