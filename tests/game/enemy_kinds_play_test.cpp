// The enemy kinds, the bosses and the nuke in the real game scene, driven by script lines as
// a player would drive them: the nuke's charge carried in the store from fight to fight, the
// bomb ending a fight, its refund, a boss level, and the kinds a hand-made wave brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "economy/Nuke.h"
#include "enemies/BossBehaviour.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyKinds.h"
#include "enemies/EnemyModel.h"
#include "enemies/SkinEnemy.h"
#include "flow/DecorScript.h"
#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/render.h"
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

// The height of the highest scenery triangle straight under (x, z): the surface a player sees
// there. Only the world's decor counts, not the enemies walking over it.
std::optional<float> visibleGroundAt(float x, float z) {
  std::optional<float> top;
  const glm::vec3 from{x, 100.f, z}, down{0.f, -1.f, 0.f};
  for (const mb::MeshRenderer* r : mb::Engine::get().scenes().findObjectsOfType<mb::MeshRenderer>()) {
    if (!r->mesh() || !r->gameObject().getComponentInParent<DecorScript>()) continue;
    const glm::mat4 toWorld = r->transform().localToWorldMatrix();
    const auto& v = r->mesh()->vertices();
    const auto& idx = r->mesh()->indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const glm::vec3 a = toWorld * glm::vec4(v[idx[i]].position, 1.f);
      const glm::vec3 b = toWorld * glm::vec4(v[idx[i + 1]].position, 1.f);
      const glm::vec3 c = toWorld * glm::vec4(v[idx[i + 2]].position, 1.f);
      // Moller-Trumbore against the downward ray.
      const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(down, e2);
      const float det = glm::dot(e1, p);
      if (std::abs(det) < 1e-9f) continue;
      const glm::vec3 t0 = from - a;
      const float u = glm::dot(t0, p) / det;
      const glm::vec3 q = glm::cross(t0, e1);
      const float w = glm::dot(down, q) / det;
      if (u < 0.f || w < 0.f || u + w > 1.f) continue;
      const float y = from.y - glm::dot(e2, q) / det;
      top = top ? std::max(*top, y) : y;
    }
  }
  return top;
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

// The bomb falls on the road: on the war zone's asphalt and on the second world's plank bridge alike,
// the scorch marks it leaves must lie on top of what is seen there, not hidden under it.
TEST_F(EnemyKindsPlayTest, TheScorchMarksLieOnTopOfTheGroundTheBombFellOn) {
  const struct {
    const char* where;
    int level, world, inWorld;
  } cases[] = {{"war-zone road", 12, 2, 1}, {"plank bridge", kLevel, kWorld, kInWorld}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    mb::test::TempDir here;
    storeAt(here.path(), c.level, c.world, c.inWorld, {{"AvancementNuke", 25}, {"ID_NUKECount", 25}});
    PlaySession play(here.path());
    json s = play.state("ads unavailable\nwait 2.5\nclick start\nwait 1.5\n");
    ASSERT_EQ(s["state"], "IN_GAME");
    ASSERT_EQ(s["nuke"]["ready"], true);
    s = play.state("click nuke\nwait 1.2\n");
    const auto bombs = mb::Engine::get().scenes().findObjectsOfType<Nuke>();
    ASSERT_EQ(bombs.size(), 1u);
    const mb::Ref<Nuke> bomb(bombs.front());
    s = play.state("wait 1.0\n");
    ASSERT_TRUE(bomb && bomb->landed) << "the blast happened";
    ASSERT_TRUE(bomb->dmgFloor && bomb->dmgFloor->activeInHierarchy());
    ASSERT_FALSE(bomb->spriteDmgFloor.empty());
    for (const mb::Ref<mb::SpriteRenderer>& mark : bomb->spriteDmgFloor) {
      ASSERT_TRUE(mark);
      const glm::vec3 at = mark->transform().position();
      const std::optional<float> ground = visibleGroundAt(at.x, at.z);
      ASSERT_TRUE(ground) << "the mark fell where there is scenery";
      EXPECT_GT(at.y, *ground) << "a scorch mark at height " << at.y << " under the surface at " << *ground;
      EXPECT_LT(at.y, *ground + 0.1f) << "a scorch mark floating above the ground";
    }
  }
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
  s = play.state("wait 1\nclick collect\nwait 4\nclick mystery-nothanks\nwait 2\n");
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

// Late in the campaign the wave's life levels are high; each kind must still wear the life
// colour on its body and its own accents, with nothing too dark to show a shape on the road.
TEST_F(EnemyKindsPlayTest, ALateWorldsWaveWearsTheLifeColourAndEachKindItsOwnAccents) {
  storeAt(dir.path(), 36, 5, 2);  // the volcano's second level
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\nclick start\nwait 1\n");
  ASSERT_EQ(s["state"], "IN_GAME");
  const EnemiesManager* registry = EnemiesManager::instance.get();
  ASSERT_NE(registry, nullptr);
  using T = EnemyBehaviour::Type;
  const std::map<T, EnemyLook> looks = {{T::Normal, EnemyLook::Raider},   {T::Speedy, EnemyLook::Runner},
                                        {T::Shield, EnemyLook::Shielded}, {T::Big, EnemyLook::Brute},
                                        {T::MiniBoss, EnemyLook::Chief},  {T::UA, EnemyLook::Agent},
                                        {T::Cargot, EnemyLook::Truck},    {T::Drone, EnemyLook::Drone}};
  std::set<T> seen;
  int highLevels = 0;
  for (EnemyBehaviour* e : mb::Engine::get().scenes().findObjectsOfType<EnemyBehaviour>()) {
    SCOPED_TRACE(std::string(enemyTypeName(e->typeEnemy)));
    const SkinEnemy* skin = e->skinScript.get();
    ASSERT_NE(skin, nullptr);
    ASSERT_TRUE(looks.contains(e->typeEnemy));
    const EnemyLook look = dynamic_cast<Enemy_Hydra*>(e) ? EnemyLook::Hydra : looks.at(e->typeEnemy);
    seen.insert(e->typeEnemy);
    highLevels += e->lifeLevelInit >= 5;
    std::vector<const mb::MeshRenderer*> renderers;
    for (const mb::Ref<mb::MeshRenderer>& r : skin->skinnedLMeshRenderer) renderers.push_back(r.get());
    if (skin->meshRenderer) renderers.push_back(skin->meshRenderer.get());
    ASSERT_FALSE(renderers.empty());
    for (const mb::MeshRenderer* r : renderers) {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->tint(EnemyModel::Body), registry->GetMaterialLife(e->lifeLevelInit));
      EXPECT_EQ(r->tint(EnemyModel::Accent), EnemyModel::accentColor(look));
      for (int slot : {EnemyModel::Body, EnemyModel::Skin, EnemyModel::Dark})
        EXPECT_GE(EnemyModel::luminance(r->tint(slot)), EnemyModel::kMinLuminance - 1e-4f) << "slot " << slot;
    }
  }
  EXPECT_GT(highLevels, 0) << "the volcano's waves bring the top life levels";
  for (T kind : {T::Normal, T::Shield, T::Big, T::Drone, T::Cargot, T::Speedy})
    EXPECT_TRUE(seen.contains(kind)) << enemyTypeName(kind) << " on the road";
}

}  // namespace
