// Placeholder bodies until this class lands.
#include "flow/LevelManager_IDLE.h"

void LevelManager_IDLE::StartLevel() {}
void LevelManager_IDLE::StartWave(bool) {}
void LevelManager_IDLE::LevelUp() {}
void LevelManager_IDLE::StopEndless() {}
bool LevelManager_IDLE::CheckBestScoreEndless(int) { return false; }
void LevelManager_IDLE::GoToNormal() {}
void LevelManager_IDLE::GoToEndLess() {}
void LevelManager_IDLE::LevelDown() {}
