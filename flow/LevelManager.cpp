// Placeholder bodies until this class lands.
#include "flow/LevelManager.h"

void LevelManager::LevelUp() {}
