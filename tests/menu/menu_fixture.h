#pragma once
// The menu, result screens and pop-ups as CreateMenuPanels builds them, on a headless
// engine with the ad and core services answering from test settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "flow/GlobalDate.h"
#include "monetization/NativeAdManger.h"
#include "platform/publisher.h"
#include "platform/ui.h"
#include "screens/GameOver_PANEL.h"
#include "screens/MenuSetup.h"
#include "screens/Menu_PANEL.h"
#include "screens/Success_PANEL.h"
#include "settings/SoundManager.h"
#include "support/engine_fixture.h"

namespace menu_test {

class MenuTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    GlobalDate::channel.clear();
    GlobalDate::gameState = GlobalDate::GameState::NONE;
    GlobalDate::isOpenBanner = false;
    mb::ServiceSettings settings;
    // Addresses the opener refuses, so a test sees which page was asked for without a browser.
    settings.privacyPolicyUrl = "test:privacy";
    settings.userAgreementUrl = "test:agreement";
    settings.moreGamesUrl = "test:more-games";
    settings.ads = "unavailable";
    mb::CoreService::configure(settings);
    sound = scenes().create("SoundManager")->addComponent<SoundManager>();
    if (withCurrency) {
      currency = scenes().create("CurrencyManager")->addComponent<CurrencyManager>();
      CurrencyManager::Instance = currency;
    }
    canvas = mb::ui::createCanvas(scenes(), "Canvas");
    panels = CreateMenuPanels(scenes(), canvas->transform());
    ASSERT_EQ(panels.size(), 3u);
    menu = dynamic_cast<Menu_PANEL*>(panels[0]);
    gameOver = dynamic_cast<GameOver_PANEL*>(panels[1]);
    success = dynamic_cast<Success_PANEL*>(panels[2]);
    ASSERT_TRUE(menu && gameOver && success);
    frames(1);
  }
  void TearDown() override {
    CurrencyManager::Instance = nullptr;
    mb::CoreService::configure({});
  }

  void setAds(mb::AdAvailability availability) { mb::AdService::setAvailability(availability); }
  bool click(std::string_view button) {
    std::string error;
    return mb::CanvasSystem::of(engine).clickButton(button, error);
  }
  NativeAdManger& ads() { return *NativeAdManger::Instance(); }
  // Only the named panel on screen, as the screen controller leaves it.
  void only(UIPanel* panel) {
    for (UIPanel* p : panels) p->gameObject().setActive(p == panel);
  }

  static bool shown(const mb::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool shown(const mb::GameObject& go) { return go.activeInHierarchy(); }
  template <class T>
  static bool shown(const mb::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, mb::GameObject>)
      return shown(ref.get());
    else
      return ref && ref->gameObject().activeInHierarchy();
  }
  static int shownCount(const std::vector<mb::Ref<mb::GameObject>>& list) {
    int n = 0;
    for (const auto& go : list) n += shown(go) ? 1 : 0;
    return n;
  }

  bool withCurrency = false;  // set before SetUp runs (in a derived fixture's constructor)
  SoundManager* sound = nullptr;
  CurrencyManager* currency = nullptr;
  mb::GameObject* canvas = nullptr;
  std::vector<UIPanel*> panels;
  Menu_PANEL* menu = nullptr;
  GameOver_PANEL* gameOver = nullptr;
  Success_PANEL* success = nullptr;
};

}  // namespace menu_test
