/*
 * Keeps the state of the attempt and shows the matching panel as it starts, fails or succeeds. It
 * sends the start and success events, while raising OnGameEnded is left to the derived class.
 */
#include "flow/GameManager.h"

#include "flow/LevelManager_IDLE.h"
#include "monetization/SDKEventManager.h"
#include "platform/engine.h"
#include "screens/UIController.h"

void GameManager::Awake() {
  CurrentGameState = GameState::INITIAL_STATE;
  engine().time().setTimeScale(1.f);
  engine().time().setTargetFrameRate(60);
  Instance = this;
}

void GameManager::OnDestroy() {
  // Another controller may already have registered itself, and its reference must survive this
  // one's end.
  if (Instance.get() == this) Instance = nullptr;
}

void GameManager::Start() {
  uiC = UIController::Instance;
  // Stays null when the level manager is of another type, so users of lvlM have to check it.
  lvlM = dynamic_cast<LevelManager_IDLE*>(LevelManager::Instance.get());
  if (UIController* ui = uiC.get()) ui->ShowPanelInstantly(UIPanelName::TITLE_SCREEN, true);
}

void GameManager::StartGame(bool) {
  if (CurrentGameState == GameState::IN_GAME) return;
  CurrentGameState = GameState::IN_GAME;
  if (UIController* ui = uiC.get()) ui->ShowPanel(UIPanelName::GAMEPLAY, true);
  SDKEventManager::LevelStarted();
}

void GameManager::GameOver() {
  if (UIController* ui = uiC.get()) ui->ShowPanel(UIPanelName::GAME_OVER, true);
  CurrentGameState = GameState::GAME_OVER;
}

void GameManager::LevelSuccess() {
  if (UIController* ui = uiC.get()) ui->ShowPanel(UIPanelName::LEVEL_SUCCESS, true);
  CurrentGameState = GameState::LEVEL_SUCCESS;
  SDKEventManager::LevelSucceed();
}
