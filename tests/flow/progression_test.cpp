/*
 * Follows the player's progress through worlds, levels and waves, and the separate endless mode.
 * State passes between attempts through PlayerPrefs: attempt() reloads the scene and starts the
 * level from the stored keys, StartWave builds the wave, and LevelUp or LevelDown writes the keys
 * for the next attempt. Many tests therefore store a position first, play one step and read the
 * keys back, where -1 means that a key was not written. The fixture has three worlds of 3, 2 and 2
 * levels and a default list of four waves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "flow/DecorScript.h"
#include "flow_fixture.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

using flowtest::FlowTest;
using LM = LevelManager_IDLE;

glm::vec3 fog() { return mb::RenderSettings::current().fogColor; }

TEST_F(FlowTest, NewPlayerPlaysTheFirstLevelOfTheFirstWorldInNormalModeWithoutPopUp) {
  LM& lm = attempt();
  EXPECT_EQ(lm.CurrentLevelIndex, 1);
  EXPECT_EQ(lm.indexWorld, 0);
  EXPECT_EQ(lm.indexLevel, 1);
  EXPECT_EQ(lm.indexLevelDefault, 0);
  EXPECT_FALSE(lm.defaultWave);
  EXPECT_FALSE(lm.maxWorldReach);
  ASSERT_NE(lm.currentWorld, nullptr);
  EXPECT_EQ(lm.currentWorld->nameWorld, "沙漠");
  EXPECT_EQ(lm.currentModeType, LM::TypeGame::Normal);
  EXPECT_EQ(lm.asked.popUpWorld, 0);
  // The first world is shown without a pop-up, so no last-shown world is recorded yet.
  EXPECT_FALSE(mb::PlayerPrefs::installed()->hasKey(LM::Key_LastWorldDisplay));
  EXPECT_EQ(lm.asked.roadMap, 1);
  EXPECT_EQ(lm.GetNextWorldSprite(), "diamond");
  // The world's scenery is on screen in the world's fog.
  ASSERT_TRUE(lm.decorInstance);
  EXPECT_TRUE(lm.decorInstance->activeInHierarchy());
  EXPECT_EQ(lm.decorInstance->getComponent<DecorScript>()->ID, WorldScript::TypeWorld::Desert);
  EXPECT_EQ(fog(), glm::vec3(0.9f, 0.8f, 0.6f));
}

// The steps share one store and reload the scene between levels, so a value that LevelUp failed to
// save would show up as a wrong world or wave in the next step.
TEST_F(FlowTest, FirstPassWalksEachWorldsOwnWavesDefaultWavesAndBossThenTheNextWorld) {
  struct Step {
    int level, world, indexInWorld;
    const char* wave;
    int storedDefaultAfter;  // "Key_LevelIndexDefault" once the level is won (-1: not written)
    int popUps;              // new-world pop-ups asked for at this level's start
  };
  const std::vector<Step> steps = {
      // Until first written, the default index is the level number - 1.
      {1, 0, 1, "Wave A1", -1, 0},    {2, 0, 2, "Wave D2", 2, 0}, {3, 0, 3, "Wave A Boss", 2, 0},
      {4, 1, 1, "Wave B1", 2, 1},     {5, 1, 2, "Wave D3", 3, 0}, {6, 2, 1, "Wave D4", 4, 1},
      {7, 2, 2, "Wave C Boss", 4, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    LM& lm = attempt();
    EXPECT_EQ(lm.CurrentLevelIndex, s.level);
    EXPECT_EQ(lm.indexWorld, s.world);
    EXPECT_EQ(lm.indexLevel, s.indexInWorld);
    EXPECT_EQ(lm.asked.popUpWorld, s.popUps);
    EXPECT_EQ(win(lm), s.wave);
    EXPECT_EQ(stored(LM::Key_LevelIndexDefault), s.storedDefaultAfter);
    EXPECT_EQ(stored(LevelManager::Key_CurrentLevel), s.level + 1);
  }
  EXPECT_EQ(stored(LM::Key_LastWorldDisplay), 2);
  // Past the last authored world: a random one other than the last shown, from now on.
  const int next = stored(LM::Key_WorldIndex);
  EXPECT_TRUE(next == 0 || next == 1) << next;
  EXPECT_EQ(stored(LM::Key_LevelIndex), 1);
  EXPECT_EQ(stored(LM::Key_WorldRandom), 1);

  LM& lm = attempt();
  EXPECT_TRUE(lm.maxWorldReach);
  EXPECT_EQ(lm.asked.popUpWorld, 1);
  EXPECT_EQ(lm.asked.lastPopUpWorld, next);
  EXPECT_EQ(lm.GetNextWorldSprite(), "");  // the road map no longer shows the next world
}

TEST_F(FlowTest, WorldChangesOnlyAfterItsLastLevel) {
  store(LevelManager::Key_CurrentLevel, 2);
  store(LM::Key_LevelIndex, 2);
  // The first win goes from level 2 to level 3 of a three-level world, so no world key is written.
  // The second finishes the world, moves to world 1 and restarts the level index at 1, still
  // without turning on random worlds.
  winLevel();
  EXPECT_EQ(stored(LM::Key_WorldIndex), -1);
  EXPECT_EQ(stored(LM::Key_LevelIndex), 3);
  winLevel();
  EXPECT_EQ(stored(LM::Key_WorldIndex), 1);
  EXPECT_EQ(stored(LM::Key_LevelIndex), 1);
  EXPECT_EQ(stored(LM::Key_WorldRandom), -1);
}

TEST_F(FlowTest, RandomWorldDiffersFromTheLastShownOneWhateverTheGenerator) {
  struct Case {
    int world, indexInWorld, lastShown, worldRandom;
    std::set<int> allowed;
  };
  // The last authored world finished; and, once worlds are random, even a middle one.
  const Case cases[] = {{2, 2, 2, 0, {0, 1}}, {0, 3, 0, 1, {1, 2}}, {1, 2, 0, 1, {1, 2}}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
      mb::PlayerPrefs::installed()->deleteAll();
      store(LevelManager::Key_CurrentLevel, 30);
      store(LM::Key_WorldIndex, c.world);
      store(LM::Key_LevelIndex, c.indexInWorld);
      store(LM::Key_LastWorldDisplay, c.lastShown);
      store(LM::Key_WorldRandom, c.worldRandom);
      LM& lm = attempt();
      // The seed is set after the scene has loaded, so random numbers used during loading cannot
      // shift the draw made in LevelUp.
      engine.random().initState(seed);
      lm.LevelUp();
      const int w = stored(LM::Key_WorldIndex);
      EXPECT_TRUE(c.allowed.contains(w)) << "world " << w << " seed " << seed;
      EXPECT_EQ(stored(LM::Key_LevelIndex), 1);
      EXPECT_EQ(stored(LM::Key_WorldRandom), 1);
      seen.insert(w);
    }
    // Over the 24 seeds, each allowed world must also turn up at least once, so a draw stuck on
    // one valid world would fail here.
    EXPECT_EQ(seen, c.allowed);
  }
}

// GetWave takes the one-based level within the world and whether the world has been passed before.
// The world's own waves are given on the first pass only, the boss on both, and an index beyond
// the last level (7 of 3) still gives the boss. Null is a normal answer that sends the caller to
// the default list.
TEST_F(FlowTest, WorldGiveEachLevelItsOwnWaveBossOrNothing) {
  WorldScript& a = *assets->worlds[0];  // 3 levels, one own wave, a boss
  WorldScript& b = *assets->worlds[1];  // 2 levels, one own wave, no boss
  struct Case {
    WorldScript* world;
    int index;
    bool passed;
    const char* wave;  // null: the default list is used
  };
  const Case cases[] = {
      {&a, 1, false, "A1"},     {&a, 1, true, nullptr},  {&a, 2, false, nullptr},
      {&a, 3, false, "A Boss"}, {&a, 3, true, "A Boss"}, {&a, 7, true, "A Boss"},
      {&b, 1, false, "B1"},     {&b, 2, false, nullptr}, {&b, 2, true, nullptr},
  };
  for (const Case& c : cases) {
    const WaveTemplate* w = c.world->GetWave(c.index, c.passed);
    if (!c.wave) {
      EXPECT_EQ(w, nullptr) << c.world->nameWorld << " " << c.index;
    } else {
      ASSERT_NE(w, nullptr) << c.world->nameWorld << " " << c.index;
      EXPECT_EQ(w->record.name, c.wave);
    }
  }
}

TEST_F(FlowTest, LaterPassSkipsTheWorldsOwnWavesButKeepsItsBoss) {
  store(LevelManager::Key_CurrentLevel, 20);
  store(LM::Key_WorldRandom, 1);
  store(LM::Key_WorldIndex, 0);
  store(LM::Key_LastWorldDisplay, 0);
  store(LM::Key_LevelIndex, 1);
  store(LM::Key_LevelIndexDefault, 1);
  // Level 1's place is covered by the world's own wave: the default wave plays, the index stays.
  EXPECT_EQ(winLevel(), "Wave D2");
  EXPECT_FALSE(level->defaultWave);
  EXPECT_EQ(stored(LM::Key_LevelIndexDefault), 1);
  EXPECT_EQ(winLevel(), "Wave D2");
  EXPECT_TRUE(level->defaultWave);
  EXPECT_EQ(stored(LM::Key_LevelIndexDefault), 2);
  EXPECT_EQ(winLevel(), "Wave A Boss");
}

// The boss level plays as authored on the first pass; a later pass raises it like the default
// waves of its level (here far past the list, so to the top life level).
TEST_F(FlowTest, ALaterPassRaisesTheReplayedBossWaveToItsLevel) {
  struct Case {
    int level;
    int levelIndexDefault;
    bool raised;
  };
  // The rows differ only in level and default index, and Key_WorldRandom is not set in either, so
  // the boss is raised without that key.
  for (const Case c : {Case{3, 2, false}, Case{20, 10, true}}) {
    SCOPED_TRACE(c.level);
    store(LevelManager::Key_CurrentLevel, c.level);
    store(LM::Key_WorldIndex, 0);
    store(LM::Key_LastWorldDisplay, 0);
    store(LM::Key_LevelIndex, 3);
    store(LM::Key_LevelIndexDefault, c.levelIndexDefault);
    LM& lm = attempt();
    lm.StartWave(false);
    ASSERT_TRUE(lm.currentWave);
    EXPECT_EQ(lm.currentWave->gameObject().name(), "Wave A Boss");
    ASSERT_EQ(lm.currentWave->listEnemies.size(), 1u);
    const int lifeLevel = lm.currentWave->listEnemies.front()->lifeLevelInit;
    if (c.raised)
      EXPECT_EQ(lifeLevel, static_cast<int>(enemies->matLife.size()));
    else
      EXPECT_EQ(lifeLevel, 4);  // authored
  }
}

// The draw must depend on the index alone, so that retrying a level gives the same wave, and it
// must not disturb the shared generator that other code draws from.
TEST_F(FlowTest, DefaultDrawPastTheListIsAPureFunctionOfTheIndex) {
  LM& lm = attempt();
  const int n = static_cast<int>(lm.listWave.size());
  ASSERT_EQ(n, 4);
  std::set<int> drawn;
  for (int index = n; index < n + 40; ++index) {
    lm.indexLevelDefault = index;
    const mb::Random::State before = engine.random().state();
    const WaveTemplate* first = lm.GetWaveInList();
    EXPECT_EQ(engine.random().state(), before) << "the draw must leave the generator as it was";
    // GetWaveInList overwrites indexLevelDefault with the entry it drew. That is why the test puts
    // the index back before asking again.
    const int e = lm.indexLevelDefault;
    EXPECT_TRUE(lm.incrementPower);
    // Among the last two entries (EndGame_LoopOnXLastLevels = 2 in the fixture).
    EXPECT_TRUE(e == 2 || e == 3) << e;
    EXPECT_EQ(first, &lm.listWave[static_cast<size_t>(e)]);
    drawn.insert(e);

    // Whatever used the generator meanwhile, the same index draws the same wave.
    for (int i = 0; i < index % 7 + 1; ++i) engine.random().range(0, 1000);
    lm.indexLevelDefault = index;
    EXPECT_EQ(lm.GetWaveInList(), first) << index;
  }
  // Both eligible entries must appear over the 40 indices; a function that ignored the index would
  // return just one.
  EXPECT_EQ(drawn, (std::set<int>{2, 3}));

  // An index inside the list is used directly: nothing is drawn and no extra power is asked for.
  lm.indexLevelDefault = 1;
  EXPECT_EQ(lm.GetWaveInList(), &lm.listWave[1]);
  EXPECT_FALSE(lm.incrementPower);
}

TEST_F(FlowTest, DrawnWaveIsStrengthenedToTheLastEntrysPowerPlusAStepPerLevelBeyondTheList) {
  store(LevelManager::Key_CurrentLevel, 6);
  store(LM::Key_WorldIndex, 1);
  store(LM::Key_LastWorldDisplay, 1);
  store(LM::Key_LevelIndex, 2);
  // Index 9 lies beyond the four entries, which forces a draw when the wave starts.
  store(LM::Key_LevelIndexDefault, 9);
  LM& lm = attempt();
  // The step is changed after attempt(), once the level has been set up from the fixture's tuning,
  // and before StartWave, which uses it to strengthen the wave.
  lm.EndGame_IncrementPowerWave = 2;
  lm.StartWave(false);
  ASSERT_TRUE(lm.currentWave);
  const int e = lm.indexLevelDefault;
  ASSERT_TRUE(e == 2 || e == 3);
  // Target: 10 (the last entry's power) + 2 x (level 6 - 4 entries) = 14. Each entry has
  // power 10; one raised enemy adds 10 / depth, so two raises pass 14.
  int levels = 0;
  for (const auto& enemy : lm.currentWave->listEnemies) levels += enemy->lifeLevelInit;
  // Entry e holds e + 1 enemies of life level 1, so entry 2 starts at a sum of 3 and entry 3 at 4.
  // Two raises add 2, and the front enemy is among those raised.
  EXPECT_EQ(levels, e + 1 + 2);
  EXPECT_GE(lm.currentWave->WaveIntensity, 14.f);
  EXPECT_EQ(lm.currentWave->listEnemies.front()->lifeLevelInit, 2);
  // The wave stands in the spawn area and its enemies are live.
  EXPECT_EQ(lm.currentWave->transform().position(), enemies->SpawnMesh->transform().position());
  EXPECT_EQ(enemies->maxEnemyWave, e + 1);
  EXPECT_EQ(enemies->listEnemies.size(), static_cast<size_t>(e + 1));

  // After the drawn level, the list is replayed from the drawn entry on.
  lm.LevelUp();
  // The drawn entry replaces the old index of 9, so drawing 2 stores 3 and drawing 3 stores 4,
  // which is past the list again.
  EXPECT_EQ(stored(LM::Key_LevelIndexDefault), e + 1);
}

class FlowLoopAllTest : public FlowTest {
  // The base SetUp calls this virtual when it loads the assets, so overriding it is enough to run
  // the same scene from another levels file.
  const char* levelsFile() const override { return "levels_loop_all.json"; }
};

TEST_F(FlowLoopAllTest, LoopingOverTheWholeListReplaysItsLastEntryUnchanged) {
  store(LevelManager::Key_CurrentLevel, 30);
  store(LM::Key_WorldIndex, 1);
  store(LM::Key_LastWorldDisplay, 1);
  store(LM::Key_LevelIndex, 2);
  store(LM::Key_LevelIndexDefault, 9);
  LM& lm = attempt();
  lm.StartWave(false);
  ASSERT_TRUE(lm.currentWave);
  EXPECT_EQ(lm.currentWave->gameObject().name(), "Wave D4");
  EXPECT_FALSE(lm.incrementPower);
  // Index 9 is brought back to the last entry, 3, with no strengthening. Winning stores 4, just
  // past the list.
  EXPECT_EQ(lm.indexLevelDefault, 3);
  for (const auto& enemy : lm.currentWave->listEnemies) EXPECT_EQ(enemy->lifeLevelInit, 1);
  lm.LevelUp();
  EXPECT_EQ(stored(LM::Key_LevelIndexDefault), 4);
}

// Stepping back across a world border needs the previous world's length: from level 1 of world 1
// the player returns to level 3 of world 0.
TEST_F(FlowTest, LevelDownStepsBackThroughTheStore) {
  struct Case {
    int level, world, indexInWorld, defaultIndex;
    int wantLevel, wantWorld, wantIndexInWorld, wantDefault;  // -1: not written
  };
  const Case cases[] = {
      {5, 1, 1, 4, 4, 0, 3, -1},  // first level of a world: back to the last level of the one before
      {1, 0, 1, 0, 1, 0, 1, -1},  // nothing before the first level
      {3, 0, 3, 2, 2, -1, 2, -1}, {2, 0, 2, 1, 1, -1, 1, 0},  // a default-wave level also steps the list back
      {6, 1, 2, 0, 5, -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    mb::PlayerPrefs::installed()->deleteAll();
    store(LevelManager::Key_CurrentLevel, c.level);
    store(LM::Key_WorldIndex, c.world);
    store(LM::Key_LastWorldDisplay, c.world);
    store(LM::Key_LevelIndex, c.indexInWorld);
    store(LM::Key_LevelIndexDefault, c.defaultIndex);
    attempt();
    // The store is cleared after the attempt has read it, so whatever is found afterwards was
    // written by LevelDown, working from the values held in the level object.
    mb::PlayerPrefs::installed()->deleteAll();
    level->LevelDown();
    EXPECT_EQ(stored(LevelManager::Key_CurrentLevel), c.wantLevel);
    EXPECT_EQ(stored(LM::Key_WorldIndex), c.wantWorld);
    EXPECT_EQ(stored(LM::Key_LevelIndex), c.wantIndexInWorld);
    EXPECT_EQ(stored(LM::Key_LevelIndexDefault), c.wantDefault);
  }
}

// The index is used to pick a world from the list, so a stored value outside it has to be brought
// to the nearest end: 12 becomes 2 and -3 becomes 0.
TEST_F(FlowTest, StoredWorldIndexOutsideTheListIsClamped) {
  store(LM::Key_WorldIndex, 12);
  store(LM::Key_LastWorldDisplay, 2);
  EXPECT_EQ(attempt().indexWorld, 2);
  store(LM::Key_WorldIndex, -3);
  store(LM::Key_LastWorldDisplay, 0);
  EXPECT_EQ(attempt().indexWorld, 0);
}

TEST_F(FlowTest, OnlyANewBestEndlessScoreIsStored) {
  LM& lm = attempt();
  EXPECT_FALSE(lm.CheckBestScoreEndless(0));
  EXPECT_FALSE(mb::PlayerPrefs::installed()->hasKey(LM::Key_BestScoreENDLESS));
  EXPECT_TRUE(lm.CheckBestScoreEndless(7));
  EXPECT_EQ(stored(LM::Key_BestScoreENDLESS), 7);
  // Deleting the key shows that scores are compared with the best held in memory: 7 is still
  // refused although nothing is stored, and no key is written again.
  mb::PlayerPrefs::installed()->deleteKey(LM::Key_BestScoreENDLESS);
  EXPECT_FALSE(lm.CheckBestScoreEndless(7));  // equal is no new best
  EXPECT_FALSE(lm.CheckBestScoreEndless(3));
  EXPECT_FALSE(mb::PlayerPrefs::installed()->hasKey(LM::Key_BestScoreENDLESS));

  store(LM::Key_BestScoreENDLESS, 12);
  LM& next = attempt();
  EXPECT_EQ(next.BestScoreEndless, 12);
  // The best score is also handed to the enemy registry when an attempt starts.
  EXPECT_EQ(enemies->maxKillEndLess, 12);
}

TEST_F(FlowTest, ModeButtonsSwapSceneryAndFogAndTheFirstEndlessChoiceIsRemembered) {
  LM& lm = attempt();
  mb::GameObject* decor = lm.decorInstance.get();
  ASSERT_NE(decor, nullptr);
  mb::GameObject* arena = lm.DicoGameMode.at(LM::TypeGame::Endless).listObj.at(0).get();
  // The endless arena is created along with the level but stays inactive until that mode is
  // chosen.
  ASSERT_NE(arena, nullptr);
  EXPECT_FALSE(arena->activeSelf());

  lm.GoToEndLess();
  EXPECT_EQ(lm.currentModeType, LM::TypeGame::Endless);
  EXPECT_EQ(stored(LM::Key_FirstEndless), 1);
  EXPECT_EQ(lm.asked.lastTutoMenuStep, 9);
  EXPECT_TRUE(arena->activeSelf());
  // The world's scenery is hidden, not destroyed, so returning to normal mode can show the same
  // object again.
  EXPECT_FALSE(decor->activeSelf());
  EXPECT_EQ(fog(), glm::vec3(0.3f, 0.1f, 0.4f));

  lm.GoToNormal();
  EXPECT_EQ(lm.currentModeType, LM::TypeGame::Normal);
  EXPECT_FALSE(arena->activeSelf());
  EXPECT_TRUE(decor->activeSelf());
  EXPECT_EQ(fog(), glm::vec3(0.9f, 0.8f, 0.6f));

  // The recorded step is cleared so that a second request would be visible; Key_FirstEndless is
  // already stored and suppresses it.
  lm.asked.lastTutoMenuStep = 0;
  lm.GoToEndLess();
  EXPECT_EQ(lm.asked.lastTutoMenuStep, 0);  // the tutorial step only the first time
}

TEST_F(FlowTest, AnEndlessRunMarksItselfAndTheNextAttemptOpensOnTheEndlessPage) {
  LM& lm = attempt();
  lm.StartWave(true);
  EXPECT_EQ(stored(LM::Key_ENDLESSStart), 1);
  EXPECT_EQ(stored(LM::Key_EndlessCount), 1);
  lm.StopEndless();
  EXPECT_TRUE(lm.timerEndLess && lm.timerEndLess->running());

  // The next attempt reads the mark left by StartWave(true), opens the endless page and resets the
  // mark to 0, so one run affects one attempt.
  LM& after = attempt();
  EXPECT_EQ(after.currentModeType, LM::TypeGame::Endless);
  EXPECT_EQ(after.asked.endLessScreen, 1);
  EXPECT_EQ(after.asked.notificationEndLess, 1);
  EXPECT_EQ(stored(LM::Key_FirstTimeFinishEndless), 1);
  EXPECT_EQ(stored(LM::Key_ENDLESSStart), 0);

  after.StartWave(true);
  EXPECT_EQ(stored(LM::Key_EndlessCount), 2);
  LM& second = attempt();
  EXPECT_EQ(second.currentModeType, LM::TypeGame::Endless);
  EXPECT_EQ(second.asked.endLessScreen, 1);
  EXPECT_EQ(second.asked.notificationEndLess, 0);  // the notification request only once

  // No endless run was started in the second attempt and the mark has been used up, so this one
  // opens in normal mode.
  EXPECT_EQ(attempt().currentModeType, LM::TypeGame::Normal);
}

// The registry is rebuilt with the scene, but the world assets belong to the fixture and keep what
// the first Init gave them. The second Init logs an error for the kind it finds already present.
TEST_F(FlowTest, WorldSkinsGoToTheRegistryAndARepeatedInitNamesEveryKindAlreadyThere) {
  attempt();
  ASSERT_TRUE(enemies->dicoSkin.contains(EnemyBehaviour::Type::Normal));
  EXPECT_EQ(enemies->dicoSkin.at(EnemyBehaviour::Type::Normal).record.skinColor, glm::vec4(0.8f, 0.6f, 0.3f, 1.f));
  // The world asset outlives the scene: the next load finds its kind present.
  logs.clear();
  attempt();
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "World : 沙漠 -- Normal"), 1);
}

TEST_F(FlowTest, LabelsShowTheLevelNumberAndTheBestEndlessScore) {
  store(LevelManager::Key_CurrentLevel, 14);
  store(LM::Key_BestScoreENDLESS, 230);
  // The scene is loaded by hand instead of through attempt(), because the labels must be attached
  // before StartLevel fills them in.
  scenes().loadSceneNow("Game");
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "HUD");
  mb::Text* label = mb::ui::create(scenes(), "Level", canvas)->addComponent<mb::Text>();
  mb::Text* best = mb::ui::create(scenes(), "Best", canvas)->addComponent<mb::Text>();
  level->textWave.emplace_back(label);
  level->bestScoreText = best;
  level->StartLevel();
  EXPECT_EQ(label->text, "第 14 关");
  EXPECT_EQ(best->text, "230");
}

TEST_F(FlowTest, LevelHoldersShowTheObjectOfTheCurrentLevel) {
  store(LevelManager::Key_CurrentLevel, 2);
  std::vector<mb::GameObject*> holders;
  LevelManager* manager = nullptr;
  {
    mb::SceneManager::BuildScope scope(scenes());
    for (int i = 0; i < 3; ++i) holders.push_back(scenes().create("Level " + std::to_string(i + 1)));
    manager = scenes().create("Levels")->addComponent<LevelManager>();
    // The holders are handed over inside the build scope and the results are read after it closes,
    // with no frame run in between.
    for (mb::GameObject* h : holders) manager->levelHolder.emplace_back(h);
  }
  EXPECT_EQ(LevelManager::Instance.get(), manager);
  EXPECT_EQ(manager->CurrentLevelIndex, 2);
  EXPECT_FALSE(holders[0]->activeSelf());
  // Level numbers start at 1 and holders at 0, so level 2 shows holders[1] and hides the others.
  EXPECT_TRUE(holders[1]->activeSelf());
  EXPECT_FALSE(holders[2]->activeSelf());
}

}  // namespace
