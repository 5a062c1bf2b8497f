// The names the start-up check accepts are exactly the ones the game turns into its kinds: a
// name the check lets through always means something to the game, and none the game knows is
// refused.
#include <gtest/gtest.h>

#include "data/AuthoredNames.h"
#include "enemies/EnemyBehaviour.h"
#include "field/FieldSetup.h"
#include "flow/LevelAssets.h"
#include "flow/LevelManager_IDLE.h"
#include "flow/WorldScript.h"
#include "hero/Hero.h"

namespace {

namespace names = authored_names;

// The position of a name in its table is the value of its enumerator, so reordering either side
// alone fails here. The loops run over the tables, so a new name is checked without touching the
// test.
TEST(AuthoredNames, AreTheNamesTheGameMapsToItsKinds) {
  for (size_t i = 0; i < names::kEnemyTypes.size(); ++i) {
    EnemyBehaviour::Type type{};
    EXPECT_TRUE(enemyTypeFromName(names::kEnemyTypes[i], type)) << names::kEnemyTypes[i];
    EXPECT_EQ(static_cast<size_t>(type), i);
  }
  EXPECT_EQ(enemyTypeName(static_cast<EnemyBehaviour::Type>(names::kEnemyTypes.size() - 1)),
            names::kEnemyTypes.back());

  for (size_t i = 0; i < names::kWorldKinds.size(); ++i)
    EXPECT_EQ(worldTypeName(static_cast<WorldScript::TypeWorld>(i)), names::kWorldKinds[i]);
  WorldScript::TypeWorld world{};
  // A name outside the table has to be refused, not mapped to some default world.
  EXPECT_FALSE(worldTypeFromName("Moon", world));

  for (size_t i = 0; i < names::kGameModes.size(); ++i)
    EXPECT_EQ(gameModeName(static_cast<LevelManager_IDLE::TypeGame>(i)), names::kGameModes[i]);

  // Unit kinds are shifted by one: the first name maps to 1, which leaves 0 outside the authored
  // names.
  for (size_t i = 0; i < names::kUnitKinds.size(); ++i)
    EXPECT_EQ(static_cast<size_t>(UnitEnumFromName(std::string(names::kUnitKinds[i]))), i + 1)
        << names::kUnitKinds[i];
  // Because of that shift the value of this enumerator equals the number of names.
  EXPECT_EQ(static_cast<size_t>(UnitEnum::DroneOperator_Expert), names::kUnitKinds.size());

  for (size_t i = 0; i < names::kWaysToGetUnit.size(); ++i)
    EXPECT_EQ(static_cast<size_t>(TypeGetUnitFromName(std::string(names::kWaysToGetUnit[i]))), i);

  for (size_t i = 0; i < names::kHeroTypes.size(); ++i)
    EXPECT_EQ(Hero::TypeHeroName(static_cast<Hero::TypeHero>(i)), names::kHeroTypes[i]);
  for (size_t i = 0; i < names::kHeroUpgrades.size(); ++i)
    EXPECT_EQ(Hero::TypeUpgradeName(static_cast<Hero::typeUpgrade>(i)), names::kHeroUpgrades[i]);

  // Wave types have no lookup of their own here, so a minimal wave with one enemy goes through the
  // full conversion and its number is read from the record.
  for (size_t i = 0; i < names::kWaveTypes.size(); ++i) {
    WaveData wave;
    wave.typeWave = std::string(names::kWaveTypes[i]);
    wave.enemies.push_back(WaveEnemyData{.z = 1.f});
    EXPECT_EQ(ToWaveRecord(wave, "test").typeWave, static_cast<int>(i)) << names::kWaveTypes[i];
  }
}

}  // namespace
