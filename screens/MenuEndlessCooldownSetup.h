#pragma once
// The endless page during the cool-down between two runs: the start control gives way to a
// card with the countdown, and the skip button ("endless-ad") ends the wait for a watched
// video.
#include "platform/scene.h"

class LevelManager_IDLE;
class UIController;

void WireEndlessCooldown(mb::SceneManager& scenes, UIController* ui, LevelManager_IDLE* levels);
