// The enemy kinds, the bosses and the nuke in the real game scene, driven by script lines as
// a player would drive them: the nuke's charge carried in the store from fight to fight, the
// bomb ending a fight, its refund, a boss level, and the kinds a hand-made wave brings.
#include <gtest/gtest.h>

#include <string>

#include "economy/Nuke.h"
#include "enemies/BossBehaviour.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyKinds.h"
#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "support/play_session.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

// A returning player at a world's level (1-based in the world), its world already announced.
void storeAt(const std::filesystem::path& dir, int level, int world, int levelInWorld,
             std::initializer_list<std::pair<const char*, int>> more = {}) {
  mb::test::storeReturningPlayer(dir, level);
  mb::test::storeInts(dir, {{"Key_WorldIndex", world}, {"Key_LevelIndex", levelInWorld},
                            {"Key_LastWorldDisplay", world}});
  auto store = mb::PrefStore::open(dir);
  for (const auto& [key, value] : more) store->setInt(key, value);
}

// One kill, by a hit too strong for the nearest living enemy of the wave.
void killOne() {
  EnemiesManager* enemies = EnemiesManager::instance.get();
  ASSERT_NE(enemies, nullptr);
  for (const auto& ref : enemies->listEnemies)
    if (EnemyBehaviour* e = ref.get(); e && e->current_State == EnemyBehaviour::State::WALK &&
                                       e->typeEnemy == EnemyBehaviour::Type::Normal) {
      e->GetHit(1.e6f);
      return;
    }
  FAIL() << "no plain walker left to kill";
}

class EnemyKindsPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

// World 1's third wave holds 9 enemies.
constexpr int kLevel = 8, kWorld = 1, kInWorld = 3, kWaveSize = 9;

TEST_F(EnemyKindsPlayTest, TheChargeCarriesOverAndTheBombEndsTheFight) {
  storeAt(dir.path(), kLevel, kWorld, kInWorld, {{"AvancementNuke", 24}, {"ID_NUKECount", 25}});
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\nclick start\nwait 1.5\n");
  ASSERT_EQ(s["state"], "IN_GAME");
  ASSERT_EQ(s["wave"], kWaveSize);
  EXPECT_EQ(s["nuke"], (json{{"progress", 24}, {"target", 25}, {"ready", false}})) << "brought from the last fight";

  killOne();
  s = play.state("wait 0.3\n");
  EXPECT_EQ(s["nuke"], (json{{"progress", 25}, {"target", 25}, {"ready", true}})) << "24 of 25 and one kill";
  killOne();
  s = play.state("wait 0.3\n");
  EXPECT_EQ(s["nuke"]["progress"], 25) << "a ready nuke counts no more";

  // The bomb: a new target from this wave's size, and the blast's own kills are not counted.
  s = play.state("click nuke\nwait 0.2\n");
  EXPECT_EQ(s["nuke"], (json{{"progress", 0}, {"target", static_cast<int>(2.5 * kWaveSize)}, {"ready", false}}))
      << "9 enemies give a target of 22";
  const mb::Ref<Nuke> bomb = [] {
    auto bombs = mb::Engine::get().scenes().findObjectsOfType<Nuke>();
    return bombs.empty() ? mb::Ref<Nuke>() : mb::Ref<Nuke>(bombs.front());
  }();
  EXPECT_FALSE(bomb) << "made a second after the launch";
  s = play.state("wait 1.0\n");
  const auto bombs = mb::Engine::get().scenes().findObjectsOfType<Nuke>();
  ASSERT_EQ(bombs.size(), 1u);
  ASSERT_TRUE(bombs.front()->hit) << "it found the ground under its drop point";
  s = play.state("wait 1.2\n");
  EXPECT_EQ(s["enemies"], 0) << "the blast reached the whole wave";
  EXPECT_EQ(s["nuke"]["progress"], 0) << "the blast's kills charge nothing";
  s = play.state("wait 2\n");
  EXPECT_EQ(s["state"], "LEVEL_SUCCESS") << "the blast killed the last enemy";
}

TEST_F(EnemyKindsPlayTest, ABombLandingAfterTheEndGivesTheChargeBackForTheNextLevel) {
  storeAt(dir.path(), kLevel, kWorld, kInWorld, {{"AvancementNuke", 25}, {"ID_NUKECount", 25}});
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\nclick start\nwait 1.5\n");
  ASSERT_EQ(s["nuke"]["ready"], true) << "a full charge starts the fight ready";
  // Launched, and the wave is cleared (developer key) before the bomb lands.
  s = play.state("click nuke\nwait 0.3\nkey M\nwait 2.5\n");
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  EXPECT_EQ(s["nuke"]["progress"], 25) << "given back: the old target";
  EXPECT_EQ(s["nuke"]["target"], 22);
  s = play.state("wait 1\nclick collect\nwait 4\n");
  for (int i = 0; i < 3 && !s["popup"].is_null(); ++i) s = play.state("click close\nwait 0.6\n");
  s = play.state("click start\nwait 1.5\n");
  ASSERT_EQ(s["state"], "IN_GAME");
  ASSERT_EQ(s["level"], kLevel + 1);
  EXPECT_EQ(s["nuke"]["ready"], true) << "25 counted against 22 needed: the next level starts ready";
}

TEST_F(EnemyKindsPlayTest, AWorldsLastLevelBringsItsBossAndBeatingItMakesTheNextStronger) {
  storeAt(dir.path(), 5, 0, 5);
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 500.f);
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\n");
  for (int i = 0; i < 4; ++i) {  // a small army on the front cases
    s = play.state("click buy\nwait 0.5\n");
    if (!s["popup"].is_null()) s = play.state("click close\nwait 0.5\n");
  }
  s = play.state("click start\nwait 1\n");
  ASSERT_EQ(s["state"], "IN_GAME");
  ASSERT_TRUE(s["boss"].is_object()) << s.dump();
  EXPECT_EQ(s["boss"]["state"], "WALK");
  EXPECT_EQ(s["boss"]["max"], 150.0);
  EXPECT_TRUE(s["boss"]["countdown"].is_null());
  const auto bosses = mb::Engine::get().scenes().findObjectsOfType<HelicopterBOSS>();
  ASSERT_EQ(bosses.size(), 1u) << "the first world ends on the gunship";

  // It stops within reach and counts down; the army and the hero hurt it there.
  for (int i = 0; i < 20 && s["boss"]["state"] == "WALK"; ++i) s = play.state("wait 0.5\n");
  ASSERT_EQ(s["boss"]["state"], "IDLE");
  EXPECT_GT(s["boss"]["countdown"].get<float>(), 15.f);
  s = play.state("wait 3\n");
  EXPECT_LT(s["boss"]["life"].get<float>(), 150.f) << "hit where it stopped";

  s = play.state("key M\nwait 0.1\n");
  EXPECT_EQ(play.session().engine().prefs().getInt("BOSS_Helico", 1), 2);
  s = play.state("wait 3\n");
  EXPECT_EQ(s["state"], "LEVEL_SUCCESS");
}

TEST_F(EnemyKindsPlayTest, AHandMadeWaveOfTheSecondWorldBringsShieldsGiantsAndSprinters) {
  storeAt(dir.path(), kLevel, kWorld, kInWorld);
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\nclick start\nwait 1\n");
  ASSERT_EQ(s["state"], "IN_GAME");
  mb::SceneManager& scenes = mb::Engine::get().scenes();
  const auto shields = scenes.findObjectsOfType<Enemy_Shield>();
  ASSERT_FALSE(shields.empty());
  for (const Enemy_Shield* e : shields) {
    EXPECT_TRUE(e->Shield) << "wearing its shield";
    EXPECT_TRUE(e->BlockShoot);
  }
  EXPECT_FALSE(scenes.findObjectsOfType<Enemy_Giant>().empty());
  EXPECT_FALSE(scenes.findObjectsOfType<Enemy_Speedy>().empty());
  // The whole wave is counted and ends the fight like any other.
  s = play.state("key M\nwait 3\n");
  EXPECT_EQ(s["state"], "LEVEL_SUCCESS");
  EXPECT_EQ(s["kills"], kWaveSize);
}

}  // namespace
