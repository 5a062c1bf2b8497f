// The army's specialised soldiers in the real game scene: a grenadier, a bazooka, a tank, a
// piercing sniper and a drone operator fight a wave; a second operator joins in the middle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "combat/DroneScript.h"
#include "combat/ProjectileScript.h"
#include "combat/Unit_DroneOperator.h"
#include "combat/Unit_Projectile.h"
#include "combat/Unit_Sniper.h"
#include "combat/Unit_Thrower.h"
#include "enemies/EnemyBehaviour.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "field/UnitsManager.h"
#include "play.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace game_test {
namespace {

// Grenadier, bazooka, tank, expert sniper, expert drone operator.
constexpr int kSquad[] = {3, 4, 7, 51, 53};

// Writes the stored player that the session loads, so it has to run before `Play` is constructed
// on the same directory.
void PrepareSquad(const std::filesystem::path& dir, int level) {
  mb::test::storeInts(dir, {{"FirstLaunchGame", 1},
                            {"TutoMenu", 1},
                            {"TutoMenu_2", 1},
                            {"TutoGamePlay_2", 1},
                            {"LM_CurrentLevel", level}});
  mb::test::storeArmy(dir, kSquad);
}

// Returns the first living unit of the class that stands on a tile, or null if there is none, so
// callers assert before using it. With several matches the caller cannot choose which one it gets.
template <class T>
T* OnField(mb::SceneManager& scenes) {
  for (T* unit : scenes.findObjectsOfType<T>())
    if (!unit->Dead && unit->tileOnIt) return unit;
  return nullptr;
}

TEST(ArmyPlayTest, TheSpecialisedSoldiersFightTheirOwnWayInTheRealScene) {
  mb::test::TempDir dir;
  PrepareSquad(dir.path(), 16);
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  // A set, because the five soldiers share four classes: the bazooka and the tank are both
  // `Unit_Projectile`.
  std::set<std::string> classes;
  for (const json& c : s["field"])
    if (!c["unit"].is_null()) classes.insert(c["unit"]["class"].get<std::string>());
  EXPECT_EQ(classes,
            (std::set<std::string>{"Unit_Thrower", "Unit_Projectile", "Unit_Sniper", "Unit_DroneOperator"}));
  EXPECT_EQ(s["drones"], 0) << "no drones before the fight";

  mb::SceneManager& scenes = play.session().engine().scenes();
  // The tank is picked by its `unitEnum`, since `OnField` could just as well return the bazooka.
  Unit_Projectile* tank = nullptr;
  for (Unit_Projectile* u : scenes.findObjectsOfType<Unit_Projectile>())
    if (u->unitEnum == UnitEnum::Tank) tank = u;
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->pivotShoot.size(), 2u) << "twin barrels";
  auto* sniper = OnField<Unit_Sniper>(scenes);
  ASSERT_NE(sniper, nullptr);
  EXPECT_TRUE(sniper->ShootInLine) << "the expert pierces";
  auto* thrower = OnField<Unit_Thrower>(scenes);
  ASSERT_NE(thrower, nullptr);
  EXPECT_TRUE(thrower->currentPropjectile) << "a grenade in hand in the menu";

  s = play.run("click start\nwait 0.2\nstate\n").at(0);
  ASSERT_EQ(s["state"], "IN_GAME");
  EXPECT_EQ(s["drones"], 3) << "the expert operator's three";

  // A second operator put on the field during the fight releases its two at once.
  UnitsManager* units = UnitsManager::instance.get();
  FieldManager* field = FieldManager::instance.get();
  ASSERT_NE(units, nullptr);
  ASSERT_NE(field, nullptr);
  // The new operator needs an empty tile; without one the test stops here instead of dereferencing
  // null.
  FieldCase* free = field->FirstFreeCase();
  ASSERT_NE(free, nullptr);
  ASSERT_TRUE(field->CreateUnitOnTile(units->GetUnit(52, 1, 1), *free, false, false));
  // Three drones from the first operator and two from the second.
  EXPECT_EQ(play.state()["drones"], 5);

  // Watch the fight: what flies, and how.
  bool thrown = false, rocket = false, tracer = false, rocketsFromBothBarrels = false;
  int startKills = s["kills"].get<int>();
  // Samples the fight up to 300 times with waits of 0.05 s, about 15 s in all, and stops early if
  // the fight ends. The flags keep what they have seen, because a projectile may be gone by the
  // next sample.
  for (int step = 0; step < 300 && play.state()["state"] == "IN_GAME"; ++step) {
    int tankShells = 0;
    for (ProjectileScript* p : scenes.findObjectsOfType<ProjectileScript>(true)) {
      if (p->isThrow && dynamic_cast<Unit_Thrower*>(p->thrower_Script.get())) thrown = true;
      if (!p->isThrow && p->enabled() && p->thrower_Script) {
        rocket = true;
        // Counted anew in each sample: two shells must be in flight together, as one shell seen
        // twice would prove nothing about the second barrel.
        if (p->thrower_Script.get() == tank) ++tankShells;
      }
      // A tracer is told apart by a disabled script whose model is still visible, whereas the
      // rockets above have theirs enabled.
      if (!p->enabled() && p->Model3D && p->Model3D->activeSelf()) tracer = true;
    }
    rocketsFromBothBarrels = rocketsFromBothBarrels || tankShells >= 2;
    // Even with everything seen, the fight runs for at least 41 waits, about 2 s, which leaves
    // time for the kills checked below.
    if (thrown && rocket && tracer && rocketsFromBothBarrels && step > 40) break;
    play.run("wait 0.05\n");
  }
  EXPECT_TRUE(thrown) << "a grenade flew its arc";
  EXPECT_TRUE(rocket) << "an explosive projectile flew to its target";
  EXPECT_TRUE(rocketsFromBothBarrels) << "the tank fires a shell from each barrel";
  EXPECT_TRUE(tracer) << "a tracer or a drone's bolt";
  s = play.state();
  EXPECT_GT(s["kills"].get<int>(), startKills);
  // The wave may already be over by now, so the drone checks apply only while the fight goes on.
  if (s["state"] == "IN_GAME") {
    EXPECT_EQ(s["drones"], 5);
    // The first operator falls: its three drones go with it.
    auto* first = OnField<Unit_DroneOperator>(scenes);
    ASSERT_NE(first, nullptr);
    // Read before the death and taken from the unit itself, so the sum holds for whichever
    // operator was found: 5 - 3 = 2 for the expert, 5 - 2 = 3 for the other.
    const int expected = 5 - first->countDrones;
    first->Die();
    EXPECT_EQ(play.run("wait 0.1\nstate\n").at(0)["drones"], expected);
  }
}

}  // namespace
}  // namespace game_test
