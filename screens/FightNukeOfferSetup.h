#pragma once
// The fight's rewarded nuke offer ("nuke-rewarded"): a plate just above the nuke button in the
// right column, with the video mark, shown by the fight display while the nuke is not charged
// and a video is ready.
#include "platform/scene.h"

class Gameplay_PANEL;

mb::GameObject* BuildNukeOffer(mb::SceneManager& scenes, Gameplay_PANEL& panel, mb::GameObject* root);
