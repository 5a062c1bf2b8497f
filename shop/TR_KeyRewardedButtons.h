#pragma once
// Treasure-room keys for a rewarded video (placement "key_mfzs"): more keys inside the room,
// or a way into it before the road is full.
#include "monetization/RewardedButton.h"

class TR_MoreKeysRewardedButton : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "key_mfzs";
  static constexpr int kKeys = 3;
  void CollectReward() override;
  // What the watched video gives: the keys (clamped to the maximum).
  void Grant();
};

class TR_GoToChestRoomRewardButton : public RewardedButton {
 public:
  static constexpr const char* kPlacement = "key_mfzs";
  static constexpr int kKeys = 3;
  void CollectReward() override;
  // What the watched video gives: the keys, kept, and the room.
  void Grant();
};
