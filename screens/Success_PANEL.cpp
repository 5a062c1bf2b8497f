#include "screens/Success_PANEL.h"

#include <algorithm>

#include "economy/CurrencyManager.h"
#include "economy/MiniGameCurrencyUI.h"
#include "flow/GameManager_Game.h"
#include "flow/GlobalDate.h"
#include "flow/LevelManager.h"
#include "monetization/NativeAdManger.h"
#include "platform/engine.h"
#include "platform/publisher.h"
#include "shop/MysteryManager.h"

void Success_PANEL::InitSuccessPanel() {
  if (mb::GameObject* more = btnOpenMoreGame.get()) more->setActive(GlobalDate::channel == "oppo");
  if (MiniGameCurrencyUI* wheel = minGame.get()) {
    const CurrencyManager* currency = CurrencyManager::Instance.get();
    wheel->endlessRun = false;
    // The progression has already moved on to the next level; the wheel goes by the one won.
    const LevelManager* levels = LevelManager::Instance.get();
    wheel->levelNumber = levels ? std::max(1, levels->CurrentLevelIndex - 1) : 0;
    wheel->nextAttempt = nullptr;
    // Once the coins are in, the gift gauge of the level just won, when the scene has one.
    if (MysteryManager* gifts = engine().scenes().findObjectOfType<MysteryManager>()) {
      mb::Ref<MysteryManager> ref(gifts);
      wheel->nextAttempt = [ref] {
        if (MysteryManager* m = ref.get())
          m->DisplayMysteryPanel();
        else if (GameManager_Game* game = GameManager_Game::Get())
          game->RestartGame();
      };
    }
    wheel->Init(currency ? currency->TMPCurrency : 0.f);
  }
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->OpenNativeAd(0);
}

void Success_PANEL::OpenMoreGame() { mb::CoreService::OpenMoreGames(); }
