/*
 * Fills the result screen for a finished fight and later restarts the game. InitGameOver without
 * an argument asks the game controller which kind of fight it was; the other overload then picks
 * the page, writes the kill count and, for an endless run, starts the coin wheel. A missing
 * manager means zero kills, zero coins or a skipped step.
 */
#include "screens/GameOver_PANEL.h"

#include <string>

#include "economy/CurrencyManager.h"
#include "economy/MiniGameCurrencyUI.h"
#include "enemies/EnemiesManager.h"
#include "flow/GameManager_Game.h"
#include "flow/GlobalDate.h"
#include "flow/LevelManager_IDLE.h"
#include "monetization/NativeAdManger.h"
#include "platform/publisher.h"

void GameOver_PANEL::Awake() {
  UIPanel::Awake();
  if (mb::Button* back = btnReturn.get()) {
    mb::Ref<GameOver_PANEL> self(this);
    back->onClick.add([self] {
      if (GameOver_PANEL* panel = self.get()) panel->RestartLevel();
    });
  }
}

void GameOver_PANEL::InitGameOver() {
  GameManager_Game* game = GameManager_Game::Get();
  // Without a game controller the fight counts as a normal level.
  InitGameOver(game && game->endless);
}

void GameOver_PANEL::InitGameOver(bool endlessRun) {
  if (mb::GameObject* normal = Panel_NormalGO.get()) normal->setActive(!endlessRun);
  if (mb::GameObject* endlessPage = Panel_EndlessGO.get()) endlessPage->setActive(endlessRun);

  if (mb::GameObject* more = btnOpenMoreGame.get()) more->setActive(GlobalDate::channel == "oppo");
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->OpenNativeAd(0);

  const EnemiesManager* enemies = EnemiesManager::instance.get();
  const int kills = enemies ? enemies->countKill : 0;
  for (const auto& text : enemyKill)
    if (mb::Text* t = text.get()) t->setText(std::to_string(kills));

  if (endlessRun) {
    if (MiniGameCurrencyUI* wheel = miniGameEndLess.get()) {
      const CurrencyManager* currency = CurrencyManager::Instance.get();
      // Set before Init, so the wheel has them when it starts.
      wheel->endlessRun = true;
      const LevelManager* levels = LevelManager::Instance.get();  // not moved on by an endless run
      wheel->levelNumber = levels ? levels->CurrentLevelIndex : 0;
      wheel->Init(currency ? currency->TMPCurrency : 0.f);
    }
  }
  // A lost normal level starts no wheel: its pending coins are lost with the reload.

  if (mb::GameObject* best = BestObj.get()) {
    // Stays false for a normal level or without a LevelManager_IDLE, so a marker left from an
    // earlier run is hidden.
    bool newBest = false;
    if (endlessRun)
      if (auto* levels = dynamic_cast<LevelManager_IDLE*>(LevelManager::Instance.get()))
        newBest = levels->CheckBestScoreEndless(kills);
    best->setActive(newBest);
  }
}

void GameOver_PANEL::RestartLevel() {
  // The native ad opened by InitGameOver is closed before the level_fail ad opens and the game
  // restarts.
  if (NativeAdManger* ads = NativeAdManger::Instance()) {
    ads->CloseNativeAd();
    ads->OpenPlaqueAd("level_fail", 0.f);
  }
  if (GameManager_Game* game = GameManager_Game::Get()) game->RestartGame();
}

void GameOver_PANEL::OpenMoreGame() { mb::CoreService::OpenMoreGames(); }
