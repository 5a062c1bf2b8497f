#pragma once
// Builds the level progression of the game scene (worlds, waves, game modes, endless tuning).
#include "platform/scene.h"

class LevelManager_IDLE;

// Create after the unit catalogue: the progression tells it the level when it wakes.
LevelManager_IDLE* CreateLevelProgression(mb::SceneManager& scenes);
