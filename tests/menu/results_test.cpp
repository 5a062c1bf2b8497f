// The result screens: the game-over pages, the kill count, the new-best marker, the return
// button, the more-games button and the plain collect of the pending reward.
#include "economy/MiniGameCurrencyUI.h"
#include "enemies/EnemiesManager.h"
#include "flow/LevelManager_IDLE.h"
#include "menu_fixture.h"
#include "platform/storage.h"

namespace menu_test {
namespace {

using mb::AdAvailability;

// The coin manager exists before the panels, as in the game scene.
class ResultsTest : public MenuTest {
 protected:
  // The flag is set in the constructor because GoogleTest runs that before SetUp, where the base
  // fixture is prepared.
  ResultsTest() { withCurrency = true; }
  void SetUp() override {
    MenuTest::SetUp();
    enemies = scenes().create("Enemies")->addComponent<EnemiesManager>();
    EnemiesManager::instance = enemies;
  }
  // Both statics point at objects of this test's scene. They are cleared before the base tears
  // down, so nothing reaches a destroyed manager through them.
  void TearDown() override {
    EnemiesManager::instance = nullptr;
    LevelManager::Instance = nullptr;
    MenuTest::TearDown();
  }
  EnemiesManager* enemies = nullptr;
};

TEST_F(ResultsTest, ALostLevelShowsItsPageAndKillsAndStartsNoReward) {
  only(gameOver);
  setAds(AdAvailability::Ready);  // the large native ad opens only when the service has one
  enemies->countKill = 17;
  currency->TMPCurrency = 250.f;
  // The marker is switched on beforehand, so finding it off shows that InitGameOver hides it and
  // not that it happened to start hidden.
  gameOver->BestObj->setActive(true);
  gameOver->InitGameOver(false);
  EXPECT_TRUE(shown(gameOver->Panel_NormalGO));
  EXPECT_FALSE(shown(gameOver->Panel_EndlessGO));
  EXPECT_FALSE(gameOver->BestObj->activeSelf());
  // The kill count has several texts, and each must carry the same number.
  for (const auto& text : gameOver->enemyKill) EXPECT_EQ(text->text, "17");
  EXPECT_FLOAT_EQ(gameOver->miniGameEndLess->basicAmount, 0.f) << "no wheel: the pending coins are lost";
  EXPECT_FALSE(mb::CanvasSystem::of(engine).findButton("collect"));
  EXPECT_TRUE(ads().isOpenYs);
}

TEST_F(ResultsTest, AnEndedEndlessRunShowsItsPageAndOffersThePendingReward) {
  only(gameOver);
  enemies->countKill = 42;
  currency->TMPCurrency = 250.f;
  LevelManager_IDLE* levels = scenes().create("Levels")->addComponent<LevelManager_IDLE>();
  // The manager is published by hand, so the game-over screen can find it through the static when
  // it looks up the best endless score.
  LevelManager::Instance = levels;
  gameOver->InitGameOver(true);
  EXPECT_FALSE(shown(gameOver->Panel_NormalGO));
  EXPECT_TRUE(shown(gameOver->Panel_EndlessGO));
  for (const auto& text : gameOver->enemyKill) EXPECT_EQ(text->text, "42");
  // The pending 250.f is written without decimals. Unlike the lost level, this page hands the
  // amount to the wheel.
  EXPECT_EQ(gameOver->miniGameEndLess->normalCurrency->text, "250");
  // On a first level the wheel's rewarded collect offers it (for free).
  EXPECT_TRUE(mb::CanvasSystem::of(engine).findButton("collect-rewarded"));
  // The marker shows exactly when the level progression took these kills as its new best.
  EXPECT_EQ(gameOver->BestObj->activeSelf(), levels->BestScoreEndless == 42);
}

TEST_F(ResultsTest, WithoutTheControllerTheScreenTakesTheNormalPage) {
  only(gameOver);
  // Uses the default argument, and this test creates no level manager. The screen must still
  // settle on a page without reading through a null controller.
  gameOver->InitGameOver();
  EXPECT_TRUE(shown(gameOver->Panel_NormalGO));
}

TEST_F(ResultsTest, TheReturnButtonClosesTheNativeAdAndAsksForTheFailInterstitial) {
  only(gameOver);
  setAds(AdAvailability::Ready);
  gameOver->InitGameOver(false);
  ASSERT_TRUE(ads().isOpenYs);
  // The one click does both things: it closes the native ad and asks for the interstitial, with no
  // time step in between.
  ASSERT_TRUE(click("return"));
  EXPECT_FALSE(ads().isOpenYs);
  EXPECT_EQ(logs.count("<color=#21FF16><b>OPEN PlaqueAD:: </b></color>level_fail"), 1) << "the interstitial is asked for at once";
}

TEST_F(ResultsTest, TheMoreGamesButtonIsOfferedOnOppoOnlyOnBothScreens) {
  for (const char* channel : {"oppo", "vivo", ""}) {
    SCOPED_TRACE(channel);
    // The channel is set before each Init call because the screens decide on the button there.
    // Going from oppo to the next channel also checks that a button shown once is hidden again.
    GlobalDate::channel = channel;
    const bool oppo = GlobalDate::channel == "oppo";
    only(gameOver);
    gameOver->InitGameOver(false);
    EXPECT_EQ(shown(gameOver->btnOpenMoreGame), oppo);
    only(success);
    success->InitSuccessPanel();
    EXPECT_EQ(shown(success->btnOpenMoreGame), oppo);
    if (oppo) {
      ASSERT_TRUE(click("more-games"));
      // One line is enough proof: oppo comes up once in the list, and the button is pressed on the
      // success screen only.
      EXPECT_EQ(logs.count("test:more-games"), 1);
    }
  }
}

TEST_F(ResultsTest, TheResultScreensRewardTextsAreKeptByTheCoinManager) {
  // Neither screen has been initialised in this test, so the texts must have joined the manager's
  // list during set-up. That is why the coin manager has to exist before the panels.
  const auto& texts = currency->TMPCurrencyText;
  auto has = [&](const mb::Ref<mb::Text>& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  EXPECT_TRUE(has(success->minGame->normalCurrency));
  EXPECT_TRUE(has(gameOver->miniGameEndLess->normalCurrency));
}

TEST_F(ResultsTest, ThePlainCollectPaysOnceThenRestartsTwoSecondsLater) {
  only(success);
  setAds(AdAvailability::Ready);
  // The level is saved before the LevelManager is created, because the manager takes its current
  // level from the preferences as it starts.
  mb::PlayerPrefs::SetInt("LM_CurrentLevel", 5);  // level 4 won
  scenes().create("LevelManager")->addComponent<LevelManager>();
  currency->TMPCurrency = 120.f;
  success->InitSuccessPanel();
  MiniGameCurrencyUI& wheel = *success->minGame;
  EXPECT_EQ(wheel.normalCurrency->text, "120");
  ASSERT_TRUE(ads().isOpenYs);
  // Beside the running wheel the plain button is offered late.
  seconds(wheel.delayCollectDisplay + MiniGameCurrencyUI::kPlainLateSeconds + 0.3);
  ASSERT_TRUE(click("collect"));
  EXPECT_TRUE(wheel.collected);
  // The second press has to be refused while the restart is pending, or the same reward could be
  // paid twice.
  EXPECT_FALSE(click("collect")) << "the button takes one press";
  EXPECT_EQ(logs.count("<color=#21FF16><b>OPEN PlaqueAD:: </b></color>level_win"), 1) << "the win interstitial is asked for";
  // The two waits bracket the delay: at 1.9 seconds nothing is asked for, at 1.9 + 0.2 = 2.1 the
  // restart is due.
  seconds(1.9);
  EXPECT_FALSE(wheel.restartAsked);
  seconds(0.2);
  EXPECT_TRUE(wheel.restartAsked);
  EXPECT_FALSE(ads().isOpenYs);
}

TEST_F(ResultsTest, AFreshRewardCanBeCollectedAgainAndAZeroRewardStillRestarts) {
  only(success);
  // A reward of zero must take the same path as any other; skipping the collect for it would leave
  // the player stuck on the result screen.
  currency->TMPCurrency = 0.f;
  success->InitSuccessPanel();
  EXPECT_EQ(success->minGame->normalCurrency->text, "0");
  ASSERT_TRUE(click("collect"));
  seconds(2.1);
  EXPECT_TRUE(success->minGame->restartAsked);
  // Opening the panel anew clears collected, which would otherwise keep the button refusing
  // presses on the next level's reward.
  success->InitSuccessPanel();
  EXPECT_FALSE(success->minGame->collected);
  EXPECT_TRUE(click("collect"));
}

using NoCurrencyTest = MenuTest;

// This fixture is the plain MenuTest, which does not ask for a coin manager. The missing manager
// costs the payment and one logged error, but the two-second restart still runs.
TEST_F(NoCurrencyTest, CollectingWithoutACoinManagerSaysSoAndStillMovesOn) {
  only(success);
  success->InitSuccessPanel();
  ASSERT_TRUE(click("collect"));
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "no CurrencyManager"), 1);
  seconds(2.1);
  EXPECT_TRUE(success->minGame->restartAsked);
}

}  // namespace
}  // namespace menu_test
