#pragma once
// The fight's offer of a nuke for a video ("dj_mfzs"), shown while the nuke is not charged.
// The fight stands still while the video plays and goes on at its speed once the video is
// gone; a watched video resets the charge and drops the nuke.
#include "monetization/RewardedButton.h"

class Gameplay_PANEL;

class RewardedNuke : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "dj_mfzs";

  mb::Ref<Gameplay_PANEL> gamePlay;

  void CollectReward() override;
  // The video is gone, watched or not: kills count toward the next nuke again.
  void RewardedClosed() override;

  // The fight is held for a video now.
  bool holdingFight() const { return holding_; }

 protected:
  void Update() override;

 private:
  void Grant();
  void ReleaseFight();

  bool holding_ = false;
  float scaleBefore_ = 1.f;
};
