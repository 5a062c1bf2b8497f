/*
 * Builds the real screens with CreateScreens on a 1080 x 1920 screen and checks what comes out:
 * the registered controller and coins, where the fight display's parts land, which buttons can be
 * found by name, and the outlined texts. The display starts hidden, so tests that look at its
 * layout or buttons show it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/CurrencyManager.h"
#include "platform/ui.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/ScreensSetup.h"
#include "screens/UIController.h"
#include "support/engine_fixture.h"

namespace {

using mb::GameObject;
using mb::UiRect;

class ScreensSetupTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    UIController::lastBottomOffsetPIXELS = 0.f;
    // Set before the screens are built, so that they are created at the size the layout checks
    // assume.
    engine.screen().setSize({1080, 1920});
    ui = CreateScreens(scenes());
    ASSERT_NE(ui, nullptr);
    gp = ui->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY);
    ASSERT_NE(gp, nullptr);
  }
  // Runs the layout before reading, so the rectangle reflects the current state of the objects.
  // ASSERT cannot be used in a function that returns a value, so a missing path records a failure
  // and returns a default rectangle instead of following a null pointer.
  UiRect rectOf(const std::string& path) {
    GameObject* go = scenes().find(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return {};
    mb::CanvasSystem::of(engine).layout();
    return go->getComponent<mb::RectTransform>()->screenRect();
  }
  // Besides the bounds it rejects an empty rectangle, which could lie on the screen and still show
  // nothing.
  static bool inside(const UiRect& r, glm::vec2 screen) {
    return r.min.x >= 0.f && r.min.y >= 0.f && r.max.x <= screen.x && r.max.y <= screen.y && !r.empty();
  }

  UIController* ui = nullptr;
  Gameplay_PANEL* gp = nullptr;
};

TEST_F(ScreensSetupTest, BuildsTheControllerTheCoinsAndAHiddenFightDisplay) {
  EXPECT_EQ(UIController::Instance.get(), ui);
  ASSERT_TRUE(CurrencyManager::Instance);
  EXPECT_EQ(CurrencyManager::Instance->currencyText->text, "50");
  EXPECT_EQ(CurrencyManager::Instance->TMPCurrencyText.size(), 3u) << "the fight's pending reward and the two result screens'";
  EXPECT_TRUE(ui->ScreenOffset);
  EXPECT_TRUE(ui->CashOverlay);
  EXPECT_FLOAT_EQ(ui->CashOverlay->alpha(), 0.f);
  ASSERT_TRUE(ui->FlashImage);
  EXPECT_FLOAT_EQ(ui->FlashImage->color.a, 0.f);
  EXPECT_FALSE(gp->gameObject().activeSelf());
  for (const mb::Ref<UIPanel>& p : ui->UIPanels) {
    ASSERT_TRUE(p);
    EXPECT_NE(p->gameObject().getComponent<mb::CanvasGroup>(), nullptr) << p->name();
  }
}

TEST_F(ScreensSetupTest, TheFightDisplayFitsAPortraitPhone) {
  // The boss bar, countdown and nuke button appear only on request, so they are all turned on to
  // measure the display at its fullest.
  ui->ShowPanelInstantly(UIPanelName::GAMEPLAY);
  ui->InitJauge(10);
  ui->InitBossLife(1.f);
  ui->StartChronoBoss(30.f);
  ui->InitNukeButton(5);
  frames(1);
  const glm::vec2 screen(1080.f, 1920.f);
  const UiRect coins = rectOf("CurrencyDisplayer");
  const UiRect gauge = rectOf("Jauge");
  const UiRect boss = rectOf("LifeBoss");
  const UiRect chrono = rectOf("Chrono");
  const UiRect speed = rectOf("speed");
  const UiRect nuke = rectOf("nuke");
  for (const UiRect& r : {coins, gauge, boss, chrono, speed, nuke}) EXPECT_TRUE(inside(r, screen));
  // y grows downwards, so max.y is a lower edge: the coins must end above 192 of 1920 pixels.
  EXPECT_LT(coins.max.y, screen.y * 0.1f) << "coins along the top";
  EXPECT_LT(coins.center().x, screen.x * 0.5f);
  EXPECT_GT(gauge.min.y, coins.max.y) << "the gauge sits under the coins";
  EXPECT_NEAR(gauge.center().x, screen.x * 0.5f, 1.f);
  EXPECT_GT(boss.min.y, gauge.max.y);
  EXPECT_GT(chrono.min.y, boss.max.y);
  // The side columns between the top rows and the field, which takes the screen from
  // about 0.57 of its height down.
  EXPECT_GT(speed.min.y, chrono.max.y) << "side columns";
  EXPECT_LT(speed.max.y, screen.y * 0.56f) << "above the field";
  // The columns keep to the outer thirds: speed ends left of 324 and nuke starts right of 756 of
  // the 1080 pixels.
  EXPECT_LT(speed.max.x, screen.x * 0.3f);
  EXPECT_GT(nuke.min.y, chrono.max.y);
  EXPECT_LT(nuke.max.y, screen.y * 0.56f);
  EXPECT_GT(nuke.min.x, screen.x * 0.7f);
}

TEST_F(ScreensSetupTest, ButtonsAreFoundByTheirNames) {
  ui->ShowPanelInstantly(UIPanelName::GAMEPLAY);
  mb::CanvasSystem& canvas = mb::CanvasSystem::of(engine);
  EXPECT_NE(canvas.findButton("speed"), nullptr);
  EXPECT_EQ(canvas.findButton("nuke"), nullptr) << "no nuke button before it is offered";
  // findButton passes over a button that is hidden or not interactable, so the nuke is found only
  // after both kills of its charge of 2.
  ui->InitNukeButton(2);
  EXPECT_EQ(canvas.findButton("nuke"), nullptr) << "shown but not charged";
  ui->EditNukeButton();
  ui->EditNukeButton();
  EXPECT_NE(canvas.findButton("nuke"), nullptr);
  std::string error;
  EXPECT_TRUE(canvas.clickButton("speed", error)) << error;  // no game controller here: nothing happens
}

TEST_F(ScreensSetupTest, TextsOverTheSceneAreOutlined) {
  ui->ShowPanelInstantly(UIPanelName::GAMEPLAY);
  for (const char* path : {"CurrencyText", "CountKills", "Title"}) {
    GameObject* go = nullptr;
    for (mb::Text* t : scenes().findObjectsOfType<mb::Text>(true))
      if (t->gameObject().name() == path) go = &t->gameObject();
    ASSERT_NE(go, nullptr) << path;
    EXPECT_GT(go->getComponent<mb::Text>()->outlineWidth, 0.f) << path;
  }
  EXPECT_EQ(gp->textCountKills->text, "歼敌数：0");
  EXPECT_EQ(gp->nukeText->text, "Nuke Incoming!");  // as authored: no translation runs here
}

}  // namespace
