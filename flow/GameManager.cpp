// Placeholder bodies until this class lands.
#include "flow/GameManager.h"

void GameManager::StartGame(bool) {}
void GameManager::GameOver() {}
void GameManager::LevelSuccess() {}
void GameManager::Awake() {}
void GameManager::Start() {}
void GameManager::OnDestroy() {}
