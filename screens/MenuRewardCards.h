#pragma once
// A card of the choose-a-unit pop-up: the unit's name, its model turning in a preview, its
// stars and the video mark; a press places that unit after a "level_up_mfzs" video. Cards
// are named "reward-unit-1", "reward-unit-2", ... from the left.
#include "platform/scene.h"

class PopUP_Reward;
class RewardedUnit_Script;

namespace menu_setup {

RewardedUnit_Script* BuildRewardCard(mb::SceneManager& scenes, PopUP_Reward& popUp, mb::GameObject* window,
                                     int index);

}  // namespace menu_setup
