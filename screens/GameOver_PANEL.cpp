// Placeholder bodies until this class lands.
#include "screens/GameOver_PANEL.h"

void GameOver_PANEL::InitGameOver() {}
void GameOver_PANEL::RestartLevel() {}
void GameOver_PANEL::OpenMoreGame() {}
