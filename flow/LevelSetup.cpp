// Placeholder body until the progression lands.
#include "flow/LevelSetup.h"

LevelManager_IDLE* CreateLevelProgression(mb::SceneManager&) { return nullptr; }
