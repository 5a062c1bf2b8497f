#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "flow_fixture.h"

namespace {

using flowtest::FlowTest;

// Enemies of life level 1 and 2 among the registry's live enemies from `from` on.
std::pair<int, int> batch(const EnemiesManager& enemies, size_t from) {
  std::pair<int, int> counts{0, 0};
  for (size_t i = from; i < enemies.listEnemies.size(); ++i) {
    const int level = enemies.listEnemies[i]->lifeLevelInit;
    if (level == 1) ++counts.first;
    if (level == 2) ++counts.second;
  }
  return counts;
}

TEST_F(FlowTest, EndlessBatchesGrowThenRiseALevelThenGrowPastTheLastLevel) {
  LevelManager_IDLE& lm = attempt();
  enemies->matLife.resize(2);  // two life levels, so the overflow comes soon
  // Increment 1, batch size 5 (fixture tuning).
  lm.StartWave(true);
  EXPECT_TRUE(lm.IsInvoking("InvokeUnit"));
  frames(1);  // the first batch comes at once
  const std::vector<std::pair<int, int>> expected = {
      {1, 0}, {2, 0}, {3, 0}, {4, 0},          // growing batches of level 1
      {5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4},  // full batches, more and more of level 2
      {0, 5}, {0, 6}, {0, 7},                  // past the last level: one more per tick
  };
  size_t seen = 0;
  for (size_t tick = 0; tick < expected.size(); ++tick) {
    SCOPED_TRACE(tick + 1);
    if (tick > 0) lm.InvokeUnit();
    EXPECT_EQ(batch(*enemies, seen), expected[tick]);
    seen = enemies->listEnemies.size();
  }
  // Past the spawn plane, the stronger part nearer the base.
  const float spawnZ = enemies->SpawnMesh->transform().position().z;
  for (const auto& enemy : enemies->listEnemies) EXPECT_GT(enemy->transform().position().z, spawnZ);

  lm.StopEndless();
  EXPECT_FALSE(lm.IsInvoking("InvokeUnit"));
  const size_t after = enemies->listEnemies.size();
  seconds(3);
  EXPECT_EQ(enemies->listEnemies.size(), after);
  EXPECT_TRUE(lm.timerEndLess && lm.timerEndLess->running());
  EXPECT_EQ(lm.timerEndLess->secondsToCompleteEvent, 60);  // the fixture's endlessCooldown
}

// Bigger batches alone never end a run against an army that kills them as fast as they come:
// the crowd swells without end. Past the last life level each batch must be tougher too, by
// a factor that compounds, so any army is overrun at last.
TEST_F(FlowTest, EndlessBatchesPastTheLastLevelGetTougherEveryTick) {
  LevelManager_IDLE& lm = attempt();
  enemies->matLife.resize(2);
  lm.StartWave(true);
  frames(1);
  std::vector<float> lifeOfBatch;  // the top level's life in each batch
  size_t seen = 0;
  for (int tick = 0; tick < 14; ++tick) {
    if (tick > 0) lm.InvokeUnit();
    float life = 0.f;
    for (size_t i = seen; i < enemies->listEnemies.size(); ++i)
      if (enemies->listEnemies[i]->lifeLevelInit == 2) life = enemies->listEnemies[i]->lifePointMax;
    lifeOfBatch.push_back(life);
    seen = enemies->listEnemies.size();
  }
  // Ticks 6 to 10 bring the top level in at its own life (tick 10 is the first past it);
  // every later tick is tougher than the one before.
  const float topLife = lifeOfBatch[9];
  ASSERT_GT(topLife, 0.f);
  EXPECT_EQ(lifeOfBatch[5], topLife);
  for (size_t tick = 10; tick < lifeOfBatch.size(); ++tick) {
    SCOPED_TRACE(tick + 1);
    EXPECT_GT(lifeOfBatch[tick], lifeOfBatch[tick - 1] * 1.05f);
  }
  // The colour stays the top level's.
  for (size_t i = seen - 1; i < enemies->listEnemies.size(); ++i)
    EXPECT_EQ(enemies->listEnemies[i]->lifeLevelInit, 2);
  // A new run starts again from the levels' own life.
  lm.StopEndless();
  lm.StartWave(true);
  const size_t before = enemies->listEnemies.size();
  frames(1);
  ASSERT_GT(enemies->listEnemies.size(), before);
  EXPECT_LE(enemies->listEnemies.back()->lifePointMax, topLife);
}

TEST_F(FlowTest, TheEndlessSpawnerTicksOnGameTime) {
  LevelManager_IDLE& lm = attempt();
  lm.StartWave(true);
  frames(1);
  const size_t first = enemies->listEnemies.size();
  EXPECT_EQ(first, 1u);
  seconds(1.05);  // period 1 s in the fixture
  EXPECT_EQ(enemies->listEnemies.size(), first + 2);
}

}  // namespace
