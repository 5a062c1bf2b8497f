/*
 * Tests how enemies enter and leave the registry that `CreateEnemiesManager` builds for each test.
 * Most tests fill it through `spawnAt`, where `Init` makes an enemy join `listEnemies` and take
 * its colour, while the last one lets `Spawn` create whole batches. The list and `countKill` are
 * then compared with what remains in the scene, because an enemy can leave the list before its
 * object goes.
 */
#include <gtest/gtest.h>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "enemies/EnemyModel.h"
#include "enemies/EnemyTemplate.h"
#include "support/engine_fixture.h"

namespace {

class RegistryTest : public mb::test::EngineTest {
 protected:
  // Runs before each test body, so the registry exists by the time an enemy's `Init` needs one to
  // join.
  void SetUp() override { registry = CreateEnemiesManager(scenes()); }
  EnemyBehaviour* spawnAt(int lifeLevel) {
    EnemyData record;
    record.lifeLevelInit = lifeLevel;
    EnemyBehaviour* enemy = BuildEnemy(scenes(), record)->getComponent<EnemyBehaviour>();
    enemy->Init(false);
    return enemy;
  }
  EnemiesManager* registry = nullptr;
};

TEST_F(RegistryTest, EnemiesTakeTheirLifeLevelColourAndJoinTheRegistryOnce) {
  EXPECT_EQ(EnemiesManager::instance.get(), registry);
  ASSERT_EQ(registry->matLife.size(), static_cast<size_t>(EnemyModel::kLifeLevelCount));
  EnemyBehaviour* enemy = spawnAt(3);
  ASSERT_FALSE(enemy->skinnedModelRenderer.empty());
  EXPECT_EQ(enemy->skinnedModelRenderer.front()->tint(EnemyModel::Body), registry->GetMaterialLife(3));
  // Levels count from 1 and the palette from 0, so level 3 takes entry 2.
  EXPECT_EQ(registry->GetMaterialLife(3), EnemyModel::lifeLevelColor(2));
  ASSERT_EQ(registry->listEnemies.size(), 1u);

  registry->Register(*enemy);
  // A count of exactly 1 also shows that the first registration, made during `spawnAt`, logged no
  // duplicate.
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "AlreadyContain"), 1);
  EXPECT_EQ(registry->listEnemies.size(), 1u);

  // Level 0 lies below the range: the lookup falls back to the first colour and logs one error.
  EXPECT_EQ(registry->GetMaterialLife(0), registry->matLife.front());
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Soucis couleur enemy"), 1);
}

TEST_F(RegistryTest, KillingEveryEnemyCountsEachKillAndRemovesThem) {
  for (int i = 0; i < 4; ++i) spawnAt(1 + i % 2);
  registry->KilLAllUnit();
  EXPECT_TRUE(registry->listEnemies.empty());
  EXPECT_EQ(registry->countKill, 4);
  seconds(2.2);  // the bodies lie 2 s after their death
  EXPECT_TRUE(scenes().findObjectsOfType<EnemyBehaviour>().empty());
}

TEST_F(RegistryTest, DestroyAllEmptiesTheListWithoutCountingKills) {
  for (int i = 0; i < 3; ++i) spawnAt(1);
  registry->DestroyAll();
  EXPECT_TRUE(registry->listEnemies.empty());
  EXPECT_EQ(registry->countKill, 0);
  // Lets a frame pass first, so that a removal put off to the end of the frame would show in the
  // count.
  frames(1);
  EXPECT_EQ(scenes().findObjectsOfType<EnemyBehaviour>().size(), 3u);  // they stay on the field
}

TEST_F(RegistryTest, AnEndlessBatchSplitsIntoTheLevelAndTheLevelBelow) {
  struct Case {
    int countSpawn, countlvl, lvlUnit;
    int atLevel, below;  // enemies at the clamped level and at the one below
    int level, lower;
    bool overflow;
  };
  const int top = static_cast<int>(registry->matLife.size());  // past it, both parts are at it
  // In the second case 5 enemies with 2 at level 4 leave 3 at level 3. In the fourth, `top + 1` is
  // clamped to `top`, the level below it is `top` as well, and `Spawn` returns true.
  const Case cases[] = {
      {3, 3, 1, 3, 0, 1, 1, false},           {5, 2, 4, 2, 3, 4, 3, false}, {2, 5, 2, 5, 0, 2, 1, false},
      {4, 1, top + 1, 1, 3, top, top, true}, {0, 0, 1, 0, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    registry->DestroyAll();
    EXPECT_EQ(registry->Spawn(c.countSpawn, c.countlvl, c.lvlUnit), c.overflow);
    int atLevel = 0, below = 0;
    for (size_t i = 0; i < registry->listEnemies.size(); ++i) {
      const int level = registry->listEnemies[i]->lifeLevelInit;
      // The first countlvl are of the asked level, the rest of the one below.
      if (static_cast<int>(i) < c.countlvl) {
        EXPECT_EQ(level, c.level);
        ++atLevel;
      } else {
        EXPECT_EQ(level, c.lower);
        ++below;
      }
    }
    // The totals catch a batch of the wrong size, which the loop alone would let through: it
    // checks nothing on an empty list.
    EXPECT_EQ(atLevel, c.atLevel) << c.countSpawn << "/" << c.countlvl << "/" << c.lvlUnit;
    EXPECT_EQ(below, c.below) << c.countSpawn << "/" << c.countlvl << "/" << c.lvlUnit;
  }
}

}  // namespace
