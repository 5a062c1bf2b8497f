#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "flow/DecorScript.h"
#include "flow/LevelAssets.h"
#include "flow/LevelManager_IDLE.h"
#include "flow/LevelSetup.h"
#include "platform/assets.h"
#include "support/engine_fixture.h"

namespace {

using mb::test::EngineTest;

int errors(const mb::LogCapture& logs) {
  int n = 0;
  for (const auto& line : logs.lines()) n += line.level == mb::LogLevel::Error ? 1 : 0;
  return n;
}

TEST_F(EngineTest, TheGamesWorldsAndWavesLoadCleanly) {
  mb::assets::resetRoot();
  const auto assets = LevelAssets::Load();
  EXPECT_EQ(errors(logs), 0);
  ASSERT_EQ(assets->worlds.size(), 8u);
  int levels = 0;
  for (size_t i = 0; i < assets->worlds.size(); ++i) {
    const WorldScript& w = *assets->worlds[i];
    SCOPED_TRACE(w.nameWorld);
    EXPECT_EQ(static_cast<size_t>(w.worldID), i);  // in the order of the world kinds
    EXPECT_FALSE(w.nameWorld.empty());
    EXPECT_FALSE(w.icone.empty());
    EXPECT_GE(w.countWaveWorld, 5);
    EXPECT_LT(static_cast<int>(w.listWaves.size()), w.countWaveWorld);
    ASSERT_TRUE(w.bossLevel);
    EXPECT_EQ(w.bossLevel->record.typeWave, static_cast<int>(WaveScript::WaveType::Boss));
    EXPECT_FALSE(w.unitSkins.empty());
    levels += w.countWaveWorld;
  }
  // The first level is a handful of the weakest enemies.
  const WaveRecord& first = assets->worlds[0]->listWaves.at(0).record;
  EXPECT_LE(first.enemies.size(), 6u);
  for (const auto& slot : first.enemies) EXPECT_EQ(slot.enemy.lifeLevelInit, 1);
  // The default list grows steadily in numbers and is long enough to be walked to its end in
  // play. How much life each wave carries is tuned against the balance report, and the last
  // entries carry less than those before them.
  ASSERT_GE(assets->defaultWaves.size(), 30u);
  for (size_t i = 1; i < assets->defaultWaves.size(); ++i) {
    EXPECT_GE(assets->defaultWaves[i].record.enemies.size(),
              assets->defaultWaves[i - 1].record.enemies.size())
        << i;
    EXPECT_GT(assets->defaultWaves[i].record.WaveIntensity, 0.f);
  }
  EXPECT_EQ(assets->tuning.EndGame_LoopOnXLastLevels, 5);
  EXPECT_GT(assets->tuning.EndGame_IncrementPowerWave, 0) << "levels past the list keep strengthening";
  EXPECT_GT(levels, 50);
}

TEST_F(EngineTest, TheGameSceneStartsTheFirstLevelFromTheRealAssets) {
  mb::assets::resetRoot();
  EnemiesManager* enemies = CreateEnemiesManager(scenes());
  LevelManager_IDLE* level = CreateLevelProgression(scenes());
  ASSERT_NE(level, nullptr);
  level->StartLevel();
  ASSERT_NE(level->currentWorld, nullptr);
  EXPECT_EQ(level->currentWorld->nameWorld, "烈日沙漠");
  level->StartWave(false);
  ASSERT_TRUE(level->currentWave);
  EXPECT_EQ(enemies->maxEnemyWave, static_cast<int>(level->currentWave->listEnemies.size()));
  EXPECT_EQ(enemies->listEnemies.size(), level->currentWave->listEnemies.size());
  EXPECT_EQ(errors(logs), 0);
  frames(2);

  // Every world's scenery builds.
  for (const auto& world : LevelAssets::Shared().worlds) {
    mb::GameObject* decor = world->decorWorld.instantiate(scenes());
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->getComponent<DecorScript>()->ID, world->worldID);
  }
  EXPECT_EQ(errors(logs), 0);
}

}  // namespace
