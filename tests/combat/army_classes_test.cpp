// The army's specialised soldiers, built as the game builds them (model, rig, muzzles and
// projectile templates), against real sphere casts, animation events and tweens.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/DroneScript.h"
#include "combat/UnitClasses.h"
#include "combat/Unit_1.h"
#include "combat/Unit_DroneOperator.h"
#include "combat/Unit_Projectile.h"
#include "combat/Unit_Sniper.h"
#include "combat/Unit_Thrower.h"
#include "combat_fixture.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace combattest {
namespace {

// Builds soldiers through BuildUnit and returns them as their concrete class, with helpers to find
// projectiles and follow them to their end. Build returns null when the unit lacks the wanted
// component, so a test has to assert on the result before using it.
class ArmyClasses : public CombatTest {
 protected:
  // A soldier of `kind` fighting as `unitClass`, built by the game's unit builder at `at`.
  template <class T>
  T* Build(UnitEnum kind, const char* unitClass, float range = 8.f, float damage = 10.f,
           UnitSpecialRecord special = {}, glm::vec3 at = glm::vec3(0.f), float interval = 0.5f) {
    UnitData d;
    d.unitEnum = kind;
    d.unitClass = unitClass;
    d.special = special;
    d.baseRange = range;
    d.baseDamage = damage;
    d.baseFireDelay = interval;
    d.powerShootBack = 0.f;
    mb::GameObject* go = BuildUnit(scenes(), d);
    go->transform().setPosition(at);
    T* unit = go->getComponent<T>();
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the null goes back to the caller.
    EXPECT_NE(unit, nullptr) << unitClass;
    // Skips the opening delay, so a unit left to its own cadence can fire as soon as it has a
    // target.
    if (unit) unit->firstShoot = false;
    return unit;
  }

  std::vector<ProjectileScript*> Projectiles() { return scenes().findObjectsOfType<ProjectileScript>(true); }

  // Follows a projectile until it is gone; its last place seen.
  glm::vec3 LastPlaceOf(ProjectileScript* p, int maxFrames = 120) {
    // The Ref turns false once the projectile is destroyed, which ends the loop; the raw pointer
    // must not be used after the first frame has run.
    mb::Ref<ProjectileScript> ref(p);
    glm::vec3 last = p->transform().position();
    for (int i = 0; i < maxFrames && ref; ++i) {
      // Read before the frame runs, so the result is the place at the start of the projectile's
      // final frame. It can fall a little short of the true end, which is why callers compare with
      // a tolerance.
      last = ref->transform().position();
      frames(1);
    }
    EXPECT_FALSE(ref) << "the projectile went";
    return last;
  }
};

TEST_F(ArmyClasses, TheClassTableBuildsEachArmyClass) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. The dynamic_cast
    // accepts the named class or one derived from it.
    bool (*is)(Unit*);
  };
  const Case cases[] = {
      {"Unit_1", [](Unit* u) { return dynamic_cast<Unit_1*>(u) != nullptr; }},
      {"Unit_Projectile", [](Unit* u) { return dynamic_cast<Unit_Projectile*>(u) != nullptr; }},
      {"Unit_Sniper", [](Unit* u) { return dynamic_cast<Unit_Sniper*>(u) != nullptr; }},
      {"Unit_Thrower", [](Unit* u) { return dynamic_cast<Unit_Thrower*>(u) != nullptr; }},
      {"Unit_DroneOperator", [](Unit* u) { return dynamic_cast<Unit_DroneOperator*>(u) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IsUnitClass(c.name));
    Unit* unit = AddUnitClass(*scenes().create("Unit"), c.name);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(c.is(unit));
  }
}

// --- the sniper

TEST_F(ArmyClasses, ASniperHitsWhatItsLineReaches) {
  struct Case {
    const char* what;
    bool pierce;
    std::vector<float> z;  // enemies straight ahead; the first is the nearest the base
    int shielded;          // index of the one with BlockShoot, or -1
    std::vector<int> hit;
    int tracerEnd;  // index of the enemy the tracer ends at
  };
  const Case cases[] = {
      {"a shield in the middle stops the bullet after it", true, {3.f, 5.f, 7.f}, 1, {0, 1}, 1},
      {"a shield in front stops it at once", true, {3.f, 5.f, 7.f}, 0, {0}, 0},
      // Range 5: the line goes on to 10 (a sphere of 0.25 about it); the one at 9.4 reaches
      // into it from 8.9, the one at 10.9 begins at 10.4.
      {"the line reaches 5 beyond the range", true, {3.f, 9.4f, 10.9f}, -1, {0, 1}, 1},
      {"without piercing only the target is hit", false, {3.f, 5.f, 7.f}, -1, {0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitSpecialRecord special;
    special.ShootInLine = c.pierce;
    // The interval of 100 s keeps the sniper's own cadence out of the test, so the damage and the
    // single tracer come from the shot fired by hand.
    auto* sniper =
        Build<Unit_Sniper>(UnitEnum::Sniper_Expert, "Unit_Sniper", 5.f, 10.f, special, glm::vec3(0.f), 100.f);
    ASSERT_NE(sniper, nullptr);
    EXPECT_EQ(sniper->ShootInLine, c.pierce);
    std::vector<EnemyBehaviour*> enemies;
    std::vector<mb::Collider*> colliders;
    for (size_t i = 0; i < c.z.size(); ++i) {
      // The distances to the base are 1, 11 and 21, so the first enemy is the one chosen as target
      // even though the colliders of all of them are passed in.
      enemies.push_back(Enemy({0.f, 0.f, c.z[i]}, 1.f + 10.f * static_cast<float>(i)));
      enemies.back()->BlockShoot = static_cast<int>(i) == c.shielded;
      colliders.push_back(ColliderOf(enemies.back()));
    }
    frames(1);
    sniper->ShootIndividually(0, colliders);
    EXPECT_EQ(sniper->current_Target.get(), enemies[0]);
    for (size_t i = 0; i < enemies.size(); ++i) {
      const bool expected = std::find(c.hit.begin(), c.hit.end(), static_cast<int>(i)) != c.hit.end();
      // One hit of 10 leaves 90 of 100; an enemy struck twice by the same line would show 80 and
      // fail.
      EXPECT_FLOAT_EQ(enemies[i]->currentLifePoint, expected ? 90.f : 100.f) << "enemy " << i;
    }
    if (c.pierce) {
      EXPECT_EQ(sniper->listEnemyTouch.size(), c.hit.size());
    }
    const std::vector<ProjectileScript*> tracers = Projectiles();
    ASSERT_EQ(tracers.size(), 1u) << "one tracer";
    // Waiting for the tracer to go also clears it away, so the next case again finds exactly one.
    const glm::vec3 end = LastPlaceOf(tracers[0], 30);
    EXPECT_NEAR(end.z, c.z[static_cast<size_t>(c.tracerEnd)], 0.2f);
    EXPECT_NEAR(end.y, 0.5f, 0.2f) << "aimed half a unit up";
    // The cases reuse the same places on the line, so nothing may be left standing from one to the
    // next. The frame afterwards lets the pending destruction take place.
    for (EnemyBehaviour* e : enemies) scenes().destroy(&e->gameObject());
    scenes().destroy(&sniper->gameObject());
    frames(1);
  }
}

TEST_F(ArmyClasses, APiercingShotTakesOnlyEnemiesOnTheStruckObjectItself) {
  // A figure whose collider hangs on a part below it is not hit by the line; the tracer still
  // flies to the target.
  UnitSpecialRecord special;
  special.ShootInLine = true;
  auto* sniper = Build<Unit_Sniper>(UnitEnum::Sniper_Confirmed, "Unit_Sniper", 6.f, 10.f, special,
                                    glm::vec3(0.f), 100.f);
  ASSERT_NE(sniper, nullptr);
  // Put together by hand because Enemy() places the collider on the same object as EnemyBehaviour,
  // and this test needs the two apart.
  mb::GameObject* go = scenes().create("Enemy");
  go->transform().setPosition({0.f, 0.f, 4.f});
  auto* target = go->addComponent<EnemyBehaviour>();
  target->distanceToEnd = 2.f;
  target->currentLifePoint = target->lifePointMax = 100.f;
  target->current_State = EnemyBehaviour::State::RUN;
  mb::GameObject* part = scenes().create("Body", &go->transform());
  // The layer goes on the part that carries the collider, so the cast can meet it while the parent
  // holds the EnemyBehaviour.
  part->setLayer(GameLayers::Enemy);
  part->addComponent<mb::SphereCollider>()->setRadius(0.5f);
  frames(1);
  sniper->ShootIndividually(0, {part->getComponent<mb::Collider>()});
  // Choosing a target finds the enemy above the struck part, while the piercing line looks for it
  // on the struck object alone. The same collider therefore gives a target but no damage.
  ASSERT_EQ(sniper->current_Target.get(), target);
  EXPECT_FALSE(sniper->colidEnemy.empty()) << "the cast met the part";
  EXPECT_TRUE(sniper->listEnemyTouch.empty());
  EXPECT_FLOAT_EQ(target->currentLifePoint, 100.f);
  const std::vector<ProjectileScript*> tracers = Projectiles();
  ASSERT_EQ(tracers.size(), 1u);
  EXPECT_NEAR(LastPlaceOf(tracers[0], 30).z, 4.f, 0.2f);
}

// --- projectiles from every muzzle

TEST_F(ArmyClasses, AnExplosiveShooterFiresFromEveryMuzzleAndEachShotExplodes) {
  struct Case {
    UnitEnum kind;
    size_t muzzles;
  };
  for (const Case& c : {Case{UnitEnum::Bazooka, 1}, Case{UnitEnum::Tank, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Fired by hand only: its own cadence would send more.
    auto* unit = Build<Unit_Projectile>(c.kind, "Unit_Projectile", 10.f, 15.f, {}, glm::vec3(0.f), 100.f);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->pivotShoot.size(), c.muzzles);
    // With 1000 life the enemies outlive the blasts, so the damage can be read from what remains.
    EnemyBehaviour* enemy = Enemy({0.f, 0.f, 6.f}, 3.f, 1000.f);
    // A bystander at the point of impact one unit ahead of the enemy, and one far off.
    EnemyBehaviour* ahead = Enemy({1.f, 0.f, 7.f}, 30.f, 1000.f);
    // The shot bursts near z = 7, so this one stands about five units from the blast and the
    // bystander one unit.
    EnemyBehaviour* away = Enemy({0.f, 0.f, 12.f}, 30.f, 1000.f);
    frames(1);
    unit->ShootIndividually(0, {ColliderOf(enemy)});
    std::vector<ProjectileScript*> flying = Projectiles();
    ASSERT_EQ(flying.size(), c.muzzles);
    // Taken while the projectiles still exist; the raw pointers in `flying` may dangle once the
    // shots have burst, but these turn false.
    std::vector<mb::Ref<ProjectileScript>> refs(flying.begin(), flying.end());
    // speed1Unit is the time taken for one unit of distance, so a larger value means a slower
    // shot. Six units to the enemy give the whole flight time.
    const float flight = flying[0]->speed1Unit * 6.f;
    seconds(flight * 0.5f);
    EXPECT_FLOAT_EQ(enemy->currentLifePoint, 1000.f) << "still on their way";
    for (auto& r : refs) EXPECT_TRUE(r);
    seconds(flight * 0.5f + 0.1f);
    const float each = 15.f;
    // Each muzzle's shot deals the full 15 and the damage is not shared out: the bazooka leaves
    // 985, the tank's two shots leave 970.
    EXPECT_FLOAT_EQ(enemy->currentLifePoint, 1000.f - each * static_cast<float>(c.muzzles));
    EXPECT_FLOAT_EQ(ahead->currentLifePoint, 1000.f - each * static_cast<float>(c.muzzles));
    EXPECT_FLOAT_EQ(away->currentLifePoint, 1000.f);
    for (auto& r : refs) {
      if (r) {
        EXPECT_FALSE(r->Model3D->activeSelf()) << "blown up, its sound still playing";
      }
    }
    // The model is hidden at the burst, but the object stays until its sound is over, so its
    // removal is checked later.
    seconds(0.6);
    for (auto& r : refs) EXPECT_FALSE(r);
    for (EnemyBehaviour* e : {enemy, ahead, away}) scenes().destroy(&e->gameObject());
    scenes().destroy(&unit->gameObject());
    frames(1);
  }
}

TEST_F(ArmyClasses, AnExplosiveShotThrowsTheEnemyItKills) {
  // Damage of 50 against a life of 20 makes the single blast deadly.
  auto* unit =
      Build<Unit_Projectile>(UnitEnum::Bazooka, "Unit_Projectile", 10.f, 50.f, {}, glm::vec3(0.f), 100.f);
  ASSERT_NE(unit, nullptr);
  EnemyBehaviour* enemy = Enemy({0.f, 0.f, 6.f}, 3.f, 20.f);
  // Shows whether the dead enemy still exists before the raw pointer is read again below.
  mb::Ref<EnemyBehaviour> ref(enemy);
  frames(1);
  unit->ShootIndividually(0, {ColliderOf(enemy)});
  seconds(unit->projectile.record.speed1Unit * 6.f + 0.1f);
  ASSERT_TRUE(ref);
  EXPECT_EQ(enemy->current_State, EnemyBehaviour::State::DEAD);
  EXPECT_TRUE(enemy->exploseDie) << "thrown by the blast";
  // From the point of impact: a unit ahead of the enemy on its way, half a unit up.
  EXPECT_NEAR(glm::length(enemy->posEjecter - glm::vec3(0.f, 0.5f, 7.f)), 0.f, 1e-3f);
}

// --- the grenadier

TEST_F(ArmyClasses, AThrowerLetsGoAtTheReleaseAndThrowsShortOfWhereTheTargetStood) {
  auto* unit = Build<Unit_Thrower>(UnitEnum::Grenade, "Unit_Thrower", 10.f, 40.f);
  ASSERT_NE(unit, nullptr);
  frames(1);
  // Held as a Ref because the grenade leaves the hand, lands and may be destroyed while the test
  // still asks about it.
  mb::Ref<mb::GameObject> inHand = unit->currentPropjectile;
  ASSERT_TRUE(inHand) << "a grenade in hand from the start";
  ASSERT_FALSE(unit->pivotShoot.empty());
  EXPECT_EQ(inHand->transform().parent(), unit->pivotShoot.back().get());
  unit->ReadyToFight();
  EnemyBehaviour* target = Enemy({2.f, 0.f, 8.f}, 3.f, 30.f);
  // Standing three units short of the target, where the grenade lands.
  const glm::vec3 spot = glm::vec3(2.f, 0.f, 8.f) - 3.f * glm::normalize(glm::vec3(2.f, 0.f, 8.f));
  // Farther from the base than the target (20 against 3), so it is not chosen itself and loses
  // life only to the blast.
  EnemyBehaviour* atSpot = Enemy(spot, 20.f, 1000.f);
  // The thrower picks its target through its own cadence here, so the test waits up to a second of
  // frames for it.
  for (int i = 0; i < 60 && !unit->current_Target; ++i) frames(1);
  ASSERT_EQ(unit->current_Target.get(), target);
  // The aim point is stored when the target is chosen. The landing place is worked out from it, so
  // the throw still goes there after the target has fallen.
  EXPECT_EQ(unit->posTarget, glm::vec3(2.f, 0.f, 8.f));
  // The target falls during the wind-up, before the hand lets go.
  target->GetHit(1000.f);
  EXPECT_TRUE(unit->currentPropjectile) << "not thrown before the animation's release";
  ProjectileScript* grenade = inHand->getComponent<ProjectileScript>();
  ASSERT_NE(grenade, nullptr);
  for (int i = 0; i < 60 && !grenade->isThrow; ++i) frames(1);
  ASSERT_TRUE(grenade->isThrow) << "released by the throw animation";
  EXPECT_EQ(inHand->transform().parent(), nullptr);
  EXPECT_FALSE(unit->currentPropjectile) << "the hand is empty";
  EXPECT_NEAR(glm::length(grenade->trajet.pos4 - spot), 0.f, 1e-4f);
  seconds(0.25);
  ASSERT_TRUE(unit->currentPropjectile) << "a new grenade in hand 0.2 s later";
  EXPECT_NE(unit->currentPropjectile.get(), inHand.get());
  seconds(1.);
  // A landed grenade may be gone or merely no longer thrown, and both pass; the first half of the
  // condition keeps a destroyed one from being read.
  EXPECT_FALSE(inHand && inHand->getComponent<ProjectileScript>()->isThrow) << "landed";
  EXPECT_FLOAT_EQ(atSpot->currentLifePoint, 960.f) << "the thrower's damage where it landed";
}

TEST_F(ArmyClasses, AReleaseWithAnEmptyHandThrowsNothing) {
  auto* unit = Build<Unit_Thrower>(UnitEnum::Grenade, "Unit_Thrower");
  ASSERT_NE(unit, nullptr);
  frames(1);
  // Set by hand because no target has been chosen, and the throw needs a point to aim at.
  unit->posTarget = {0.f, 0.f, 6.f};
  // Called directly in place of the release in the throw animation, so no wind-up has to be waited
  // for.
  unit->ActionAnimation();
  ASSERT_EQ(Projectiles().size(), 1u);
  ASSERT_TRUE(Projectiles()[0]->isThrow);
  // Follows at once, before a new grenade can arrive 0.2 s later, so the hand is still empty.
  unit->ActionAnimation();
  frames(1);
  const std::vector<ProjectileScript*> all = Projectiles();
  EXPECT_EQ(all.size(), 1u) << "the second release had nothing to throw";
}

// --- the drone operator and its drones

UnitSpecialRecord Drones(int count) {
  UnitSpecialRecord s;
  s.countDrones = count;
  s.droneDamage = 7.f;
  s.droneRange = 9.f;
  s.droneFireRate = 0.4f;
  s.speedDrone = 3.f;
  return s;
}

// A destroyed object can still be found until its destruction is carried out, so those marked for
// it are left out.
std::vector<DroneScript*> LiveDrones(const mb::SceneManager& scenes) {
  std::vector<DroneScript*> live;
  for (DroneScript* d : scenes.findObjectsOfType<DroneScript>())
    if (!d->gameObject().destroyPending()) live.push_back(d);
  return live;
}

TEST_F(ArmyClasses, ADroneOperatorReleasesItsDronesWhenItGetsReady) {
  // The height is not zero, so a drone placed at ground level instead of beside its operator would
  // fail.
  const glm::vec3 at{2.f, 0.5f, 1.f};
  auto* op = Build<Unit_DroneOperator>(UnitEnum::DroneOperator_Expert, "Unit_DroneOperator", 8.f, 10.f,
                                       Drones(3), at);
  ASSERT_NE(op, nullptr);
  frames(2);
  EXPECT_TRUE(LiveDrones(scenes()).empty()) << "no drones before the fight";
  op->ReadyToFight();
  // At once, in the same frame: a unit placed in the middle of a fight is ready on placement.
  ASSERT_EQ(op->listDrone.size(), 3u);
  for (const auto& ref : op->listDrone) {
    DroneScript* d = ref.get();
    ASSERT_NE(d, nullptr);
    const glm::vec3 p = d->transform().position();
    EXPECT_FLOAT_EQ(p.y, at.y) << "at its operator's height";
    EXPECT_LE(glm::length(p - at), 3.f + 1e-4f);
    // Its own stats, not the operator's.
    EXPECT_FLOAT_EQ(d->currentDamage, 7.f);
    EXPECT_FLOAT_EQ(d->currentRange, 9.f);
    EXPECT_FLOAT_EQ(d->currentFireRate, 0.4f);
    EXPECT_FLOAT_EQ(d->speedDrone, 3.f);
  }
  // As many in the scene as in the operator's list, so no drone was released without being
  // recorded.
  EXPECT_EQ(LiveDrones(scenes()).size(), 3u);
}

TEST_F(ArmyClasses, ADroneOperatorNeverFiresItself) {
  // With no drones, any life the enemy lost could come from the operator alone.
  auto* op =
      Build<Unit_DroneOperator>(UnitEnum::DroneOperator_Novice, "Unit_DroneOperator", 8.f, 50.f, Drones(0));
  ASSERT_NE(op, nullptr);
  frames(1);
  op->ReadyToFight();
  EnemyBehaviour* enemy = Enemy({0.f, 0.f, 4.f}, 3.f);
  // Has to exist before the shot, since it is what collects the error counted below.
  mb::LogCapture logs;
  frames(1);
  op->ShootIndividually(0, {ColliderOf(enemy)});
  EXPECT_EQ(op->current_Target.get(), enemy) << "it aims";
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Dont Shoot"), 1);
  EXPECT_FLOAT_EQ(enemy->currentLifePoint, 100.f);
  ASSERT_FALSE(op->gunFireEffect.empty());
  EXPECT_FALSE(op->gunFireEffect[0]->isAlive()) << "no muzzle flash";
}

TEST_F(ArmyClasses, DronesGoWithTheirOperator) {
  struct Case {
    const char* what;
    void (*end)(Unit_DroneOperator&);
  };
  const Case cases[] = {
      {"it dies", [](Unit_DroneOperator& op) { op.Die(); }},
      // Sold into the bin in the middle of the fight: nobody would ever remove them.
      {"it is sold", [](Unit_DroneOperator& op) { op.GoToBin(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* op = Build<Unit_DroneOperator>(UnitEnum::DroneOperator_Confirmed, "Unit_DroneOperator", 8.f, 10.f,
                                         Drones(2));
    ASSERT_NE(op, nullptr);
    frames(1);
    op->ReadyToFight();
    ASSERT_EQ(LiveDrones(scenes()).size(), 2u);
    // A copy, because the operator and its own list may be gone by the time the drones are
    // checked.
    std::vector<mb::Ref<DroneScript>> drones = op->listDrone;
    c.end(*op);
    seconds(2.);
    for (auto& d : drones) EXPECT_FALSE(d);
    EXPECT_TRUE(LiveDrones(scenes()).empty());
  }
}

TEST_F(ArmyClasses, ADroneHoversBeforeItsTargetAndShootsWithItsOwnDamage) {
  // Damage, range and rate are given here directly, with no operator involved.
  DroneData data;
  data.damageInit = 6.f;
  data.rangeInit = 12.f;
  data.fireRateInit = 0.3f;
  data.speedDrone = 2.f;
  mb::GameObject* go =
      MakeDroneTemplate(data).instantiate(scenes(), {0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  auto* drone = go->getComponent<DroneScript>();
  ASSERT_NE(drone, nullptr);
  drone->Init();
  drone->firstShoot = false;
  drone->currentDamage = 99.f;  // Init below puts back the authored one
  EnemyBehaviour* enemy = Enemy({0.f, 0.f, 8.f}, 3.f, 1000.f);
  // The enemy walks toward the base (-z): its forward is -z, its right -x.
  enemy->transform().setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.f, 1.f, 0.f)));
  frames(1);
  drone->Init();
  EXPECT_FLOAT_EQ(drone->currentDamage, 6.f);
  // Stops on the frame in which the target is taken. The first shot lands in that same frame,
  // hence 1000 - 6 = 994 just below.
  for (int i = 0; i < 60 && !drone->current_Transform_Target; ++i) frames(1);
  ASSERT_EQ(drone->current_Target.get(), enemy);
  EXPECT_FLOAT_EQ(enemy->currentLifePoint, 994.f);
  frames(1);
  EXPECT_EQ(drone->lastTarget.get(), &enemy->transform());
  const glm::vec3 offset = drone->offSetTarget;
  // Measured along the enemy's own axes. As it faces -z from z = 8, two to five units ahead of it
  // means a spot between z = 6 and z = 3.
  const float sideways = glm::dot(offset, enemy->transform().right());
  const float ahead = glm::dot(offset, enemy->transform().forward());
  EXPECT_GE(sideways, -5.f);
  EXPECT_LE(sideways, 5.f);
  EXPECT_GE(ahead, 2.f);
  EXPECT_LE(ahead, 5.f);
  // Each frame it covers speedDrone x dt of the way to its spot, at its own height.
  glm::vec3 goal = enemy->transform().position() + offset;
  const glm::vec3 before = drone->transform().position();
  frames(1);
  const glm::vec3 after = drone->transform().position();
  // With a speed of 2 and a frame of 1/60 s, one step covers 1/30 of the way that is left, so the
  // drone slows down as it comes near.
  EXPECT_NEAR(glm::length(after - (before + (goal - before) * (2.f / 60.f))), 0.f, 1e-3f);
  seconds(4.);
  // After 240 such steps about 0.03 % of the first distance remains, well inside the tolerance.
  EXPECT_NEAR(glm::length(drone->transform().position() - goal), 0.f, 0.05f) << "hovering at its spot";
  EXPECT_FLOAT_EQ(drone->transform().position().y, 0.f);
  // The bound is 934, more than ten further hits of 6; at 0.3 s a shot, about 13 fit into the four
  // seconds.
  EXPECT_LT(enemy->currentLifePoint, 994.f - 6.f * 10.f) << "shooting all the while";
}

}  // namespace
}  // namespace combattest
