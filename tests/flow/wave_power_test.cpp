/*
 * Tests the strength of a wave and how it is raised to a target. An enemy counts its life times
 * its level, and the intensity is that total over the depth of the wave. `IncrementPower` raises
 * enemies level by level until the intensity reaches the target or nobody can rise, and
 * `LVLUPOneEnemie` makes a single such step. The number of life levels in the registry sets the
 * ceiling, so the fixture creates the registry before the wave.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/WaveData.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "flow/LevelAssets.h"
#include "flow/WaveScript.h"
#include "flow/WaveTemplate.h"
#include "support/engine_fixture.h"

namespace {

struct Placed {
  float z;
  int level;
  float life = 10.f;
};

class WavePowerTest : public mb::test::EngineTest {
 protected:
  // A registry with `levels` life levels, and a wave of the given enemies.
  WaveScript& wave(const std::vector<Placed>& placed, int levels = 3) {
    enemies = CreateEnemiesManager(scenes());
    // The size of `matLife` is the highest level an enemy can reach; the colours themselves play
    // no part here.
    enemies->matLife.resize(static_cast<size_t>(levels), glm::vec4(1.f));
    WaveData data;
    for (const Placed& p : placed) data.enemies.push_back({"Normal", 0.f, p.z, p.level, p.life, 1.f, 1.f});
    record = data;
    WaveTemplate prefab = MakeWaveTemplate(ToWaveRecord(data, "test wave"));
    mb::GameObject* go = prefab.instantiate(scenes());
    return *go->getComponent<WaveScript>();
  }
  static std::vector<int> levelsOf(WaveScript& w) {
    // Collects the enemies again before reading, so the levels come out in the order in which they
    // were placed.
    w.GetEnemiesInChildren();
    std::vector<int> out;
    for (const auto& e : w.listEnemies) out.push_back(e->lifeLevelInit);
    return out;
  }

  EnemiesManager* enemies = nullptr;
  WaveData record;
};

TEST_F(WavePowerTest, PowerIsLifeOverDepthAndTheTemplateCarriesIt) {
  WaveScript& w = wave({{5.f, 1}, {10.f, 1}});
  // The instance starts with the template's stored values.
  EXPECT_FLOAT_EQ(w.WaveTotalHP, 20.f);
  EXPECT_FLOAT_EQ(w.WaveIntensity, 2.f);
  // Clears the stored values, otherwise the checks below would pass even if the calculation wrote
  // nothing.
  w.WaveTotalHP = w.WaveIntensity = 0.f;
  w.CalculateWavePower();
  EXPECT_FLOAT_EQ(w.WaveTotalHP, 20.f);
  EXPECT_FLOAT_EQ(w.WaveIntensity, 2.f);
  EXPECT_FLOAT_EQ(CalculateWavePower(record).intensity, 2.f);

  // Target 3 with three life levels: the first enemy rises to level 2 and that is enough.
  w.IncrementPower(3.f);
  EXPECT_EQ(levelsOf(w), (std::vector<int>{2, 1}));
  // Life is now 10 x 2 + 10 x 1 = 30, and over the depth of 10 that gives exactly the target of 3.
  EXPECT_FLOAT_EQ(w.WaveTotalHP, 30.f);
  EXPECT_FLOAT_EQ(w.WaveIntensity, 3.f);
}

TEST_F(WavePowerTest, StrengtheningLeavesTheseWavesAsTheyAre) {
  struct Case {
    const char* what;
    std::vector<Placed> placed;
    float target;
  };
  // Each wave stops for its own reason: an intensity of 2 already exceeds 1, level 3 is the
  // ceiling of the default registry, and infinity exceeds any finite target.
  const std::vector<Case> cases = {
      {"target below the power", {{5.f, 1}, {10.f, 1}}, 1.f},
      {"every enemy at the top level", {{5.f, 3}, {10.f, 3}}, 1e6f},
      {"no depth: infinite power", {{0.f, 1}, {-2.f, 1}}, 1e6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaveScript& w = wave(c.placed);
    std::vector<int> before;
    for (const Placed& p : c.placed) before.push_back(p.level);
    w.IncrementPower(c.target);
    EXPECT_EQ(levelsOf(w), before);
  }
  WaveScript& flat = wave({{0.f, 1}, {-1.f, 2}});
  flat.CalculateWavePower();
  EXPECT_TRUE(std::isinf(flat.WaveIntensity));
}

TEST_F(WavePowerTest, TheWeakestRiseFirstOneAtATimeInTheirOrder) {
  WaveScript& w = wave({{1.f, 1}, {2.f, 2}, {3.f, 1}, {4.f, 1}});
  w.IncrementPower(0.f);  // sorts the enemies into their buckets, raises nobody
  EXPECT_EQ(levelsOf(w), (std::vector<int>{1, 2, 1, 1}));
  // The buckets work as queues. The second enemy was at level 2 from the start, so it reaches 3
  // before the others, which joined that bucket behind it.
  const std::vector<std::vector<int>> expected = {
      {2, 2, 1, 1}, {2, 2, 2, 1}, {2, 2, 2, 2}, {2, 3, 2, 2}, {3, 3, 2, 2}, {3, 3, 3, 2}, {3, 3, 3, 3},
  };
  for (const auto& step : expected) {
    ASSERT_TRUE(w.LVLUPOneEnemie());
    EXPECT_EQ(levelsOf(w), step);
  }
  EXPECT_FALSE(w.LVLUPOneEnemie());
  EXPECT_EQ(levelsOf(w), (std::vector<int>{3, 3, 3, 3}));
}

TEST_F(WavePowerTest, AnUnreachableTargetRaisesTheWholeWaveToTheTop) {
  WaveScript& w = wave({{5.f, 1}, {10.f, 2}, {7.f, 1}}, 4);
  w.IncrementPower(1e6f);
  EXPECT_EQ(levelsOf(w), (std::vector<int>{4, 4, 4}));
  // Three enemies of life 10 at level 4 make 120. Over a depth of 10 that is 12, far below the
  // target, so the raising has to end for want of candidates.
  EXPECT_FLOAT_EQ(w.WaveTotalHP, 120.f);
}

}  // namespace
