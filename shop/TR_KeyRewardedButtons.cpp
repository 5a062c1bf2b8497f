#include "shop/TR_KeyRewardedButtons.h"

#include "monetization/RewardedVideo.h"
#include "platform/engine.h"
#include "shop/TR_KeyManager.h"

void TR_MoreKeysRewardedButton::CollectReward() {
  RewardedButton::CollectReward();
  rewarded_video::Open(*this, kPlacement,
                       [](RewardedButton& b) { static_cast<TR_MoreKeysRewardedButton&>(b).Grant(); });
}

void TR_MoreKeysRewardedButton::Grant() {
  TR_KeyManager* keys = TR_KeyManager::Instance();
  keys->AddKey(kKeys);
  // Kept at once: the room may be left or the game closed before they are all used.
  keys->SaveKeyCount();
}

void TR_GoToChestRoomRewardButton::CollectReward() {
  RewardedButton::CollectReward();
  rewarded_video::Open(*this, kPlacement,
                       [](RewardedButton& b) { static_cast<TR_GoToChestRoomRewardButton&>(b).Grant(); });
}

void TR_GoToChestRoomRewardButton::Grant() {
  TR_KeyManager* keys = TR_KeyManager::Instance();
  keys->AddKey(kKeys);
  // The room is a scene of its own: the count it starts with is the stored one.
  keys->SaveKeyCount();
  engine().scenes().loadScene(TR_KeyManager::kChestRoomScene);
}
