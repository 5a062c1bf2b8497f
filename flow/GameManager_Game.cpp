// Placeholder bodies until this class lands.
#include "flow/GameManager_Game.h"

GameManager_Game* GameManager_Game::Get() { return nullptr; }
void GameManager_Game::StartGame(bool) {}
void GameManager_Game::GameOver() {}
void GameManager_Game::LevelSuccess() {}
void GameManager_Game::EndGame(bool) {}
void GameManager_Game::EditLife(int) {}
glm::vec3 GameManager_Game::GetPositionEnemyToGo(glm::vec3) const { return {}; }
void GameManager_Game::BuyUnit() {}
void GameManager_Game::CheckCanBuy(bool) {}
void GameManager_Game::CheckPriceALL() {}
void GameManager_Game::SellUnit(Unit&) {}
void GameManager_Game::DisplayBin(bool) {}
void GameManager_Game::BinSelect(bool) {}
void GameManager_Game::SetSpeed() {}
void GameManager_Game::ResetSpeedGame() {}
void GameManager_Game::PauseGame(bool) {}
void GameManager_Game::SkipWave() {}
void GameManager_Game::LaunchNuke() {}
void GameManager_Game::RealLaunchNuke() {}
void GameManager_Game::DisplayTutoNuke() {}
void GameManager_Game::Displaylife() {}
void GameManager_Game::RestartGame() {}
void GameManager_Game::Start() {}
void GameManager_Game::Update() {}
void GameManager_Game::InitGame() {}
void GameManager_Game::InitLife() {}
