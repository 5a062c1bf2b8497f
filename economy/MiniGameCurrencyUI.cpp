#include "economy/MiniGameCurrencyUI.h"

#include <fmt/format.h>

#include "economy/CurrencyManager.h"
#include "flow/GameManager_Game.h"
#include "monetization/NativeAdManger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace {
mb::Button* CollectButton(const mb::Ref<mb::GameObject>& go) {
  return go ? go->getComponent<mb::Button>() : nullptr;
}
}  // namespace

void MiniGameCurrencyUI::Init(float normalAmount) {
  basicAmount = normalAmount;
  collected = false;
  restartAsked = false;
  CancelInvoke("RestartLevel");
  if (mb::Text* amount = normalCurrency.get()) amount->setText(fmt::format("{}", basicAmount));
  if (mb::GameObject* button = buttonNormalCollect.get()) {
    button->setActive(true);
    if (mb::Button* b = CollectButton(buttonNormalCollect)) b->setInteractable(true);
    mb::Transform& t = button->transform();
    engine().tweens().kill(&t);
    t.setLocalScale(glm::vec3(0.f));
    engine().tweens().scale(t, 1.f, 0.25f).setEase(mb::Ease::OutBack).setDelay(0.3f);
  }
}

void MiniGameCurrencyUI::CollectCurrencyNormal() {
  if (collected) return;
  collected = true;
  if (mb::Button* b = CollectButton(buttonNormalCollect)) b->setInteractable(false);
  if (CurrencyManager* currency = CurrencyManager::Instance.get()) {
    currency->SetTMPCurrency(basicAmount);
    currency->CollectFromSpecialText(normalCurrency.get(), kCollectSeconds);
  } else {
    mb::log::error("MiniGameCurrencyUI : no CurrencyManager, the reward is not paid");
  }
  if (NativeAdManger* ads = NativeAdManger::Instance())
    ads->OpenPlaqueAd(endlessRun ? "level_fail" : "level_win", 0.f);
  Invoke("RestartLevel", kRestartDelay, [this] { RestartLevel(); });
}

void MiniGameCurrencyUI::RestartLevel() {
  restartAsked = true;
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->CloseNativeAd();
  if (GameManager_Game* game = GameManager_Game::Get()) game->RestartGame();
}
