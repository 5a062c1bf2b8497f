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
