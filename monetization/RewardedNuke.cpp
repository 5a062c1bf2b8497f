#include "monetization/RewardedNuke.h"

#include "flow/GameManager_Game.h"
#include "monetization/RewardedVideo.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "screens/Gameplay_PANEL.h"

void RewardedNuke::CollectReward() {
  EnableButton();
  if (holding_) return;  // a video for this offer is already on its way
  if (!rewarded_video::Ready(kPlacement)) {
    rewarded_video::Open(*this, kPlacement, nullptr);  // the ad manager tells the player why
    return;
  }
  // Nothing moves under the video: enemies would walk on and reach the base meanwhile.
  mb::Time& time = engine().time();
  scaleBefore_ = time.timeScale();
  holding_ = true;
  time.setTimeScale(0.f);
  rewarded_video::Open(*this, kPlacement, [](RewardedButton& b) { static_cast<RewardedNuke&>(b).Grant(); });
}

void RewardedNuke::Grant() {
  if (Gameplay_PANEL* panel = gamePlay.get())
    panel->ResetNuke();
  else
    mb::log::error("RewardedNuke : no fight panel to reset the nuke's charge on");
  GameManager_Game* game = GameManager_Game::Get();
  if (game) game->LaunchNuke();
  ReleaseFight();
}

void RewardedNuke::RewardedClosed() {
  Gameplay_PANEL* panel = gamePlay.get();
  const GameManager_Game* game = GameManager_Game::Get();
  // An endless run counts no kills toward the nuke; it keeps the charge brought from before.
  if (panel && !(game && game->endless)) panel->canEditNukeButton = true;
}

void RewardedNuke::Update() {
  // The ad layer hands its answer over a frame after its overlay is gone, so a watched video's
  // reward may come just before or just after this; either way the fight is given back once.
  if (holding_ && !mb::AdService::showing()) ReleaseFight();
}

void RewardedNuke::ReleaseFight() {
  if (!holding_) return;
  holding_ = false;
  RewardedClosed();
  // The speed chosen before the video comes back (at normal speed this is PauseGame(false)).
  if (scaleBefore_ == 1.f) {
    if (GameManager_Game* game = GameManager_Game::Get()) {
      game->PauseGame(false);
      return;
    }
  }
  engine().time().setTimeScale(scaleBefore_);
}
