// The game controller on its own: one result per fight, the life, the speeds, the nuke's
// kill target and the delayed nuke tutorial. The other managers are absent, which the
// controller must take in its stride.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/EnemiesManager.h"
#include "flow/GameManager_Game.h"
#include "flow/GlobalDate.h"
#include "platform/storage.h"
#include "support/engine_fixture.h"

namespace {

// Drives one controller in an otherwise empty scene: the fixture builds it, gives it three speeds
// and short end delays, and counts how often the fight-ended event fires. The tests call the
// controller directly and, where a result comes with a delay, let engine time run to just before
// and just after it. Preferences, GlobalDate, the event and EnemiesManager::instance live outside
// the controller, so a test sets the ones it depends on before the call that reads them.
class GameManagerTest : public mb::test::EngineTest {
 protected:
  // A returning player (past the first attempt and both menu tutorials) unless told otherwise.
  GameManager_Game* makeController(bool returning = true) {
    // Stored before the component exists, so whatever it reads while waking or starting already
    // describes a returning player. With false nothing is written and the flags keep their absent
    // state.
    if (returning) {
      mb::PlayerPrefs::SetInt("FirstLaunchGame", 1);
      mb::PlayerPrefs::SetInt("TutoMenu", 1);
      mb::PlayerPrefs::SetInt("TutoMenu_2", 1);
    }
    mb::GameObject* go = scenes().create("GameManager");
    gm = go->addComponent<GameManager_Game>();
    // The speeds and timers go in before the first frame, so the controller starts with them.
    // Tests rely on these numbers: success shows after 1 s, defeat after 2 s.
    gm->speedList = {{"x1", 1.f}, {"x2", 2.f}, {"x3", 3.f}};
    gm->timerSuccess = 1.f;
    gm->timerGameOver = 2.f;
    ended = 0;
    // Some tests call makeController once per case. Dropping the previous listener first keeps one
    // ending from being counted twice.
    GameManager::OnGameEnded.remove(endedListener);
    endedListener = GameManager::OnGameEnded.add([this] { ++ended; });
    frames(1);  // the scene starts
    return gm;
  }
  // The listener captures this fixture while the event outlives it, so it has to go before the
  // fixture does.
  void TearDown() override { GameManager::OnGameEnded.remove(endedListener); }

  // Not owned: the component belongs to its game object, and tests that need a fresh controller
  // destroy that object through the scene.
  GameManager_Game* gm = nullptr;
  int ended = 0;
  int endedListener = 0;
};

TEST_F(GameManagerTest, AFightHasExactlyOneResult) {
  makeController();
  gm->StartGame(false);
  EXPECT_EQ(gm->CurrentGameState, GameState::IN_GAME);
  gm->EndGame(true);
  gm->EndGame(false);  // ignored: the fight is over
  gm->EditLife(-100);  // ignored too
  EXPECT_EQ(gm->currentLifeCount, gm->InitLifeCount);
  // 0.9 s is short of the 1 s timerSuccess, and the next 0.2 s brings the total to 1.1 s, just
  // past it.
  seconds(0.9);
  EXPECT_EQ(gm->CurrentGameState, GameState::IN_GAME) << "the success screen waits timerSuccess";
  seconds(0.2);
  EXPECT_EQ(gm->CurrentGameState, GameState::LEVEL_SUCCESS);
  EXPECT_EQ(GlobalDate::gameState, GlobalDate::GameState::SUCCESS);
  // Long enough to outlast the 2 s defeat delay as well, so a defeat wrongly queued by the ignored
  // EndGame(false) would show up as a second event.
  seconds(3);
  EXPECT_EQ(ended, 1);
}

TEST_F(GameManagerTest, LifeAtExactlyZeroLosesAndALaterSuccessIsIgnored) {
  makeController();
  gm->InitLifeCount = 3;
  gm->currentLifeCount = 3;
  gm->StartGame(false);
  // 3 - 2 leaves 1 and the fight goes on; the next hit makes it exactly 0, which already counts as
  // lost.
  gm->EditLife(-2);
  EXPECT_EQ(gm->currentLifeCount, 1);
  EXPECT_FALSE(gm->gameEND);
  gm->EditLife(-1);
  EXPECT_TRUE(gm->gameEND);
  gm->EndGame(true);
  // At 1.9 s a success would have been on screen since 1 s, so still being IN_GAME shows that the
  // late EndGame(true) was dropped. Defeat follows at 2 s.
  seconds(1.9);
  EXPECT_EQ(gm->CurrentGameState, GameState::IN_GAME);
  seconds(0.2);
  EXPECT_EQ(gm->CurrentGameState, GameState::GAME_OVER);
  EXPECT_EQ(GlobalDate::gameState, GlobalDate::GameState::FAIL);
  EXPECT_EQ(ended, 1);
}

TEST_F(GameManagerTest, SuccessWithNoLifeLeftIsAGameOver) {
  makeController();
  gm->StartGame(false);
  // Written directly instead of through EditLife, so the fight has not ended yet and EndGame(true)
  // is its first result.
  gm->currentLifeCount = 0;
  gm->EndGame(true);
  seconds(2.1);
  EXPECT_EQ(gm->CurrentGameState, GameState::GAME_OVER);
}

TEST_F(GameManagerTest, LifeIsNotClampedBelowZero) {
  makeController();
  gm->StartGame(false);
  // Whatever the initial life is, taking it plus 4 leaves -4. No text is attached here, so
  // EditLife also has to work without a display.
  gm->EditLife(-(gm->InitLifeCount + 4));
  EXPECT_EQ(gm->currentLifeCount, -4);
  EXPECT_EQ(gm->textLife.get(), nullptr);
}

TEST_F(GameManagerTest, TheLifeDisplayNeverShowsLessThanZero) {
  struct Case {
    int start;
    std::vector<int> hits;
    int life;
    const char* shown;
  };
  const Case cases[] = {
      {300, {-72}, 228, "228"},
      {300, {-200, -172}, -72, "0"},  // the last hit takes more than is left
      {10, {-10}, 0, "0"},
      {10, {-118}, -108, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    makeController();
    mb::Text* shown = scenes().create("LifeCount")->addComponent<mb::Text>();
    gm->textLife = shown;
    gm->StartGame(false);
    // Set after StartGame so that the case's own life is the one the hits are taken from. In the
    // second case 300 - 200 - 172 gives -72, while the text stops at 0.
    gm->currentLifeCount = c.start;
    for (int hit : c.hits) gm->EditLife(hit);
    EXPECT_EQ(gm->currentLifeCount, c.life) << "the life itself is not clamped";
    EXPECT_EQ(shown->text, c.shown);
    EXPECT_EQ(gm->gameEND, c.life <= 0);
    // Each case gets its own controller and text, so both are removed before the next pass builds
    // another pair.
    scenes().destroy(&gm->gameObject());
    scenes().destroy(&shown->gameObject());
    frames(1);
  }
}

TEST_F(GameManagerTest, SpeedCyclesAndTheEndOfAFightResetsIt) {
  makeController();
  gm->StartGame(false);
  // The list starts on x1, so the first press gives x2, the third wraps round to x1 and the fourth
  // leaves x2 chosen. That makes the reset by EndGame visible.
  const float expected[] = {2.f, 3.f, 1.f, 2.f};
  for (float scale : expected) {
    gm->SetSpeed();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), scale);
  }
  gm->EndGame(true);
  EXPECT_EQ(gm->indexSpeed, 0);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(GameManagerTest, AOneEntrySpeedListStaysOnItsEntry) {
  makeController();
  gm->speedList = {{"x1", 1.f}};
  // With a single entry every press has to wrap to index 0, as index 1 would be past the end of
  // the list.
  gm->SetSpeed();
  gm->SetSpeed();
  EXPECT_EQ(gm->indexSpeed, 0);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(GameManagerTest, PauseStopsTimeAndResumeDoesNotRestoreTheSpeedChoice) {
  makeController();
  // One press chooses x2, so a resume that restored the choice would give 2 and not 1.
  gm->SetSpeed();
  gm->PauseGame(true);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.f);
  gm->PauseGame(false);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(GameManagerTest, NukeKillTargetFollowsTheWaveOrTheEndlessStart) {
  struct Case {
    bool endless;
    int waveSize;
    int expected;
  };
  // The fight targets fit two and a half times the wave without the fraction: 9 gives 22.5, stored
  // as 22, and 10 gives 25. The endless case keeps a wave of 9 to show that its 50 does not depend
  // on it.
  for (const Case c : {Case{false, 9, 22}, Case{false, 10, 25}, Case{true, 9, 50}}) {
    SCOPED_TRACE(testing::Message() << "endless " << c.endless << ", wave " << c.waveSize);
    mb::GameObject* enemies = scenes().create("Enemies");
    EnemiesManager* registry = enemies->addComponent<EnemiesManager>();
    EnemiesManager::instance = registry;
    registry->maxEnemyWave = c.waveSize;
    makeController();
    gm->StartGame(c.endless);
    gm->LaunchNuke();
    EXPECT_EQ(mb::PlayerPrefs::GetInt("ID_NUKECount", -1), c.expected);
    scenes().destroy(enemies);
    scenes().destroy(&gm->gameObject());
    EnemiesManager::instance = nullptr;
    frames(1);
  }
}

TEST_F(GameManagerTest, NukeTutorialPausesOnlyWhileTheFightIsOnScreen) {
  makeController();
  GlobalDate::gameState = GlobalDate::GameState::HOME;
  gm->DisplayTutoNuke();
  EXPECT_FALSE(gm->nukeTuto);

  GlobalDate::gameState = GlobalDate::GameState::FIGHT;
  // 77 is a marker: if the tutorial's press stored a new target, this number would be gone.
  mb::PlayerPrefs::SetInt("ID_NUKECount", 77);
  gm->DisplayTutoNuke();
  EXPECT_TRUE(gm->nukeTuto);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.f);
  gm->LaunchNuke();  // the tutorial's press: the stored target stays as it was
  EXPECT_FALSE(gm->nukeTuto);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_EQ(mb::PlayerPrefs::GetInt("ID_NUKECount", -1), 77);
}

TEST_F(GameManagerTest, EnemiesWalkToTheBaseLineWithinFiveUnitsOfItsCentre) {
  makeController();
  mb::GameObject* end = scenes().create("PosEnd");
  end->transform().setPosition({1.f, 0.5f, -4.f});
  gm->posEnd = &end->transform();
  // The base line is centred on x = 1, so x may lie between -4 and 6: 3 is kept, 9 becomes 6 and
  // -7 becomes -4. Height and depth come from posEnd and not from the enemy.
  EXPECT_EQ(gm->GetPositionEnemyToGo({3.f, 0.f, 20.f}), glm::vec3(3.f, 0.5f, -4.f));
  EXPECT_EQ(gm->GetPositionEnemyToGo({9.f, 0.f, 20.f}), glm::vec3(6.f, 0.5f, -4.f));
  EXPECT_EQ(gm->GetPositionEnemyToGo({-7.f, 2.f, 20.f}), glm::vec3(-4.f, 0.5f, -4.f));
}

TEST_F(GameManagerTest, TheVeryFirstAttemptFightsAtOnceAndMarksItsEnd) {
  // No StartGame call is needed here: the controller opens the fight itself during the single
  // frame makeController runs.
  makeController(false);
  EXPECT_TRUE(gm->firstLaunch);
  EXPECT_EQ(gm->CurrentGameState, GameState::IN_GAME);
  EXPECT_EQ(mb::PlayerPrefs::GetInt("FirstLaunchGame", 0), 0);
  // The flag is written within the EndGame call, without waiting for the result screen.
  gm->EndGame(true);
  EXPECT_EQ(mb::PlayerPrefs::GetInt("FirstLaunchGame", 0), 1);
}

TEST_F(GameManagerTest, SecondFightTutorialIsShownOnceOutsideTheFirstAttempt) {
  makeController();
  EXPECT_EQ(mb::PlayerPrefs::GetInt("TutoGamePlay_2", 0), 0);
  gm->StartGame(false);
  EXPECT_EQ(mb::PlayerPrefs::GetInt("TutoGamePlay_2", 0), 1);
}

}  // namespace
