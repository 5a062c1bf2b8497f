/*
 * Puts recording units and enemies into a small scene, moves the clock on by frames or seconds,
 * and reads the unit's shot list to see when it fired and at whom. Timing tests leave the unit to
 * find its own target, so their checks sit just before and just after a deadline. Targeting,
 * recoil and projectile tests hand ShootIndividually a list of colliders instead, which skips the
 * search and the wait between shots. Later tests build a full soldier from UnitData and look at
 * its sound, muzzle flash, aim and fall. Handles of type Ref tell whether an object still exists
 * after its expected end.
 */
#include <cmath>

#include "combat/CharacterBehaviour.h"
#include "combat/Unit_1.h"
#include "combat_fixture.h"
#include "field/UnitsManager.h"
#include "platform/engine.h"
#include "settings/SoundManager.h"

namespace combattest {
namespace {

// Time spent with nobody in range still counts toward the interval. After 1.5 s idle a 1 s
// interval is already over, so the shot comes on the frame the enemy steps from z 12 to z 4,
// inside the radius of 5.
TEST_F(CombatTest, AUnitFiresOnTheFirstFrameAnEnemyEntersAfterItsInterval) {
  RecordingUnit* unit = Shooter(5.f, 1.f);
  seconds(1.5);
  EXPECT_TRUE(unit->shots.empty()) << "nobody in range";
  EnemyBehaviour* enemy = Enemy({0.f, 0.f, 12.f}, 12.f);
  frames(1);
  EXPECT_TRUE(unit->shots.empty()) << "still outside the 5-unit sphere";
  enemy->transform().setPosition({0.f, 0.f, 4.f});
  frames(1);
  ASSERT_EQ(unit->shots.size(), 1u) << "the interval had long passed: fires the frame it enters";
  EXPECT_EQ(unit->shots[0], enemy);
  // Then on its own cadence: none before the interval has gone by, one just after.
  seconds(0.95);
  EXPECT_EQ(unit->shots.size(), 1u);
  seconds(0.1);
  EXPECT_EQ(unit->shots.size(), 2u);
}

// The clock reads 1.05, 1.45, 1.6, 2.5 and 2.65 s at the checks. The enemy is found at 1 s and the
// delay adds 0.5 s, so the first shot falls between the second and third check, and the next one
// an interval later, before the last.
TEST_F(CombatTest, TheFirstEnemyInRangeWaitsTheOpeningDelay) {
  auto* units = scenes().create("UnitsManager")->addComponent<UnitsManager>();
  // Equal ends leave 0.5 s as the only possible delay, which makes the times below exact.
  units->rangeFrequence = {0.5f, 0.5f};
  RecordingUnit* unit = Shooter(5.f, 1.f, /*firstShoot=*/true);
  Enemy({0.f, 0.f, 3.f}, 10.f);
  seconds(1.05);
  EXPECT_TRUE(unit->shots.empty()) << "found at 1 s, but the first shot waits";
  EXPECT_FALSE(unit->canShoot);
  seconds(0.4);
  EXPECT_TRUE(unit->shots.empty());
  seconds(0.15);
  EXPECT_EQ(unit->shots.size(), 1u) << "fires as soon as the delay ends";
  // The flag is cleared by the first shot, so the opening delay is not served again.
  EXPECT_FALSE(unit->firstShoot);
  seconds(0.9);
  EXPECT_EQ(unit->shots.size(), 1u) << "then its normal cadence";
  seconds(0.15);
  EXPECT_EQ(unit->shots.size(), 2u);
}

// The second argument of Enemy is the distance that decides, not how near the enemy stands to the
// unit.
TEST_F(CombatTest, TheTargetIsTheEnemyNearestTheBaseThatIsNotDying) {
  RecordingUnit* unit = Shooter();
  frames(1);
  EnemyBehaviour* far = Enemy({1.f, 0.f, 2.f}, 12.f);
  EnemyBehaviour* firstSeven = Enemy({0.f, 0.f, 2.f}, 7.f);
  EnemyBehaviour* secondSeven = Enemy({-1.f, 0.f, 2.f}, 7.f);
  EnemyBehaviour* dying = Enemy({0.f, 0.f, 1.f}, 1.f);
  dying->current_State = EnemyBehaviour::State::DEAD;

  struct Case {
    std::vector<EnemyBehaviour*> order;
    EnemyBehaviour* chosen;
  };
  // The first two rows hold a tie at 7: the one listed first wins, so a later equal distance must
  // not replace the choice. In the last two the dying enemy has the smallest distance, 1, and is
  // still passed over, even when that leaves only the one at 12.
  const Case cases[] = {
      {{far, firstSeven, secondSeven}, firstSeven},
      {{far, secondSeven, firstSeven}, secondSeven},
      {{dying, far, firstSeven}, firstSeven},
      {{far, dying}, far},
  };
  for (const Case& c : cases) {
    std::vector<mb::Collider*> colliders;
    for (EnemyBehaviour* e : c.order) colliders.push_back(ColliderOf(e));
    // Cleared for each row, so that the single shot expected below belongs to this call.
    unit->shots.clear();
    unit->ShootIndividually(0, colliders);
    ASSERT_EQ(unit->shots.size(), 1u);
    EXPECT_EQ(unit->shots[0], c.chosen);
    EXPECT_EQ(unit->current_Transform_Target.get(), &c.chosen->transform());
  }
}

// The try at about 1 s finds only dying enemies and uses up the interval. Enemy b is live again
// from 1.05 s, yet nothing is fired by 1.95 s; the shot is there at 2.1 s.
TEST_F(CombatTest, WhenEveryEnemyInRangeIsDyingTheUnitHoldsAWholeInterval) {
  RecordingUnit* unit = Shooter(5.f, 1.f);
  EnemyBehaviour* a = Enemy({0.f, 0.f, 2.f}, 5.f);
  EnemyBehaviour* b = Enemy({1.f, 0.f, 2.f}, 4.f);
  a->current_State = b->current_State = EnemyBehaviour::State::DEAD;
  seconds(1.05);
  EXPECT_TRUE(unit->shots.empty());
  EXPECT_FALSE(unit->current_Target);
  b->current_State = EnemyBehaviour::State::RUN;  // a live one now, right after the failed try
  seconds(0.9);
  EXPECT_TRUE(unit->shots.empty()) << "the failed try counts as a shot for the cadence";
  seconds(0.15);
  ASSERT_EQ(unit->shots.size(), 1u);
  EXPECT_EQ(unit->shots[0], b);
}

TEST_F(CombatTest, StarsScaleRangeIntervalAndDamage) {
  auto* unit = scenes().create("Unit")->addComponent<Unit>();
  UnitData d;
  d.baseRange = 10.f;
  d.baseFireDelay = 2.f;
  d.baseDamage = 20.f;
  d.rangeLVLUP = 1.1f;
  d.fireRateLVLUP = 0.9f;
  d.damageLVLUP = 1.5f;
  d.lvlStars = 3;
  unit->ApplyData(d);
  EXPECT_NEAR(unit->currentRange, 12.1f, 1e-4f);
  EXPECT_NEAR(unit->currentFireRate, 1.62f, 1e-4f);
  EXPECT_NEAR(unit->currentDamage, 45.f, 1e-4f);
  EXPECT_FLOAT_EQ(unit->damageUnit, unit->currentDamage) << "the enemies read the same value";
  unit->EditRange(2);
  EXPECT_NEAR(unit->rangeUnit, 14.1f, 1e-4f) << "a case's bonus adds to the stars' range";
  // One star means no steps, so the base values must come back exactly. That holds only if
  // SetStats starts from the base numbers and not from those already scaled.
  unit->lvlStars = 1;
  unit->SetStats(40.f);
  EXPECT_FLOAT_EQ(unit->priceUnit, 40.f);
  EXPECT_NEAR(unit->currentRange, 10.f, 1e-5f);
  EXPECT_NEAR(unit->currentFireRate, 2.f, 1e-5f);
  EXPECT_NEAR(unit->currentDamage, 20.f, 1e-5f);
}

TEST_F(CombatTest, TheFireRateBonusHalvesTheIntervalForTheFight) {
  RecordingUnit* plain = Shooter(5.f, 1.f);
  frames(1);
  plain->ReadyToFight();
  EXPECT_FLOAT_EQ(plain->currentFireRate, 1.f);
  EXPECT_TRUE(plain->readyToFight);

  // Set only after the plain unit was readied, so that one is measured without the bonus.
  CharacterBehaviour::fireRateBonusActive = [] { return true; };
  RecordingUnit* boosted = Shooter(5.f, 1.f);
  frames(1);
  boosted->ReadyToFight();
  EXPECT_FLOAT_EQ(boosted->currentFireRate, 0.5f);
  Enemy({0.f, 0.f, 2.f}, 3.f);
  // Counting starts here: 2.2 s at 0.5 s a shot leaves room for four shots and not a fifth.
  boosted->shots.clear();
  seconds(2.2);
  EXPECT_EQ(boosted->shots.size(), 4u) << "two shots a second";
}

// Counted from the first Die, the second call comes at 1.0 s, the unit still exists at 1.45 s and
// is gone at 1.55 s. A second call that restarted the wait would keep it until 2.5 s and fail the
// last check.
TEST_F(CombatTest, AUnitDiesOnceAndIsGoneAfterOneAndAHalfSeconds) {
  RecordingUnit* unit = Shooter();
  auto* body = unit->gameObject().addComponent<mb::CapsuleCollider>();
  unit->colider = body;
  mb::GameObject* limb = scenes().create("Limb", &unit->transform());
  limb->addComponent<mb::SphereCollider>();
  auto* ragdoll = limb->addComponent<mb::Rigidbody>();
  unit->rigidbodyModel.emplace_back(ragdoll);
  mb::Ref<Unit> ref(unit);
  frames(1);
  EXPECT_TRUE(ragdoll->isKinematic()) << "the ragdoll rests until death";
  EXPECT_FALSE(ragdoll->useGravity());

  Enemy({0.f, 0.f, 2.f}, 3.f);
  unit->Die();
  EXPECT_TRUE(unit->dead);
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(ragdoll->isKinematic());
  EXPECT_TRUE(ragdoll->useGravity());
  seconds(1.0);
  unit->Die();
  EXPECT_TRUE(unit->shots.empty()) << "a dead unit never fires";
  seconds(0.45);
  EXPECT_TRUE(ref) << "the second call did not bring the end forward";
  seconds(0.1);
  EXPECT_FALSE(ref);
}

// With the target along +z and a kick of 0.3, the model's local z lies between -0.3 and -0.2 after
// 0.1 s and is back at 0 after 0.22 s.
TEST_F(CombatTest, RecoilKicksEveryModelBackAwayFromTheTargetAndReturns) {
  RecordingUnit* unit = Shooter();
  unit->powerShootBack = 0.3f;
  mb::GameObject* model = scenes().create("Model", &unit->transform());
  unit->models.emplace_back(&model->transform());
  frames(1);
  EnemyBehaviour* enemy = Enemy({0.f, 0.f, 4.f}, 3.f);
  unit->ShootIndividually(0, {ColliderOf(enemy)});
  EXPECT_EQ(unit->directionTarget, glm::vec3(0.f, 0.f, 1.f));
  seconds(0.1);
  EXPECT_LT(model->transform().localPosition().z, -0.2f);
  EXPECT_GE(model->transform().localPosition().z, -0.3f - 1e-4f);
  seconds(0.12);
  EXPECT_NEAR(model->transform().localPosition().z, 0.f, 1e-4f);
  // Two shots in a row never drift the soldier.
  unit->ShootIndividually(0, {ColliderOf(enemy)});
  // Three frames are about 0.05 s, so the second shot lands while the first kick is still under
  // way. Taking the displaced position as the new rest would leave the model off zero at the end.
  frames(3);
  unit->ShootIndividually(0, {ColliderOf(enemy)});
  seconds(0.3);
  EXPECT_NEAR(model->transform().localPosition().z, 0.f, 1e-4f);
}

TEST_F(CombatTest, ABuiltSoldierHitsItsTargetAndAimsAtIt) {
  UnitData d;
  d.unitEnum = UnitEnum::Rifle;
  d.baseDamage = 30.f;
  d.baseRange = 6.f;
  d.baseFireDelay = 0.5f;
  auto* sounds = scenes().create("Sound")->addComponent<SoundManager>();
  mb::GameObject* go = BuildUnit(scenes(), d);
  auto* unit = go->getComponent<Unit_1>();
  ASSERT_NE(unit, nullptr);
  // Without this the opening delay would be added to the wait, and the loop below might end before
  // the first shot.
  unit->firstShoot = false;
  ASSERT_EQ(unit->gunFireEffect.size(), 1u);
  ASSERT_EQ(unit->anim.size(), 1u);
  frames(1);
  unit->ReadyToFight();
  EXPECT_TRUE(unit->anim[0]->getBool("Aim"));
  EnemyBehaviour* enemy = Enemy({3.f, 0.f, 3.f}, 8.f, 100.f);
  mb::Ref<EnemyBehaviour> alive(enemy);
  // Forty frames are about 0.67 s, more than the 0.5 s interval. The enemy is about 4.2 away,
  // inside the range of 6. The loop stops at the first target, while the muzzle flash is still
  // alive.
  for (int i = 0; i < 40 && !unit->current_Target; ++i) frames(1);
  EXPECT_EQ(unit->current_Target.get(), enemy);
  EXPECT_TRUE(unit->gunFireEffect[0]->isAlive()) << "the muzzle flashed";
  EXPECT_EQ(sounds->lastSound(), "ShotRifle");
  const float pitch = unit->audioSources[0]->pitch();
  EXPECT_GE(pitch, 0.8f);
  EXPECT_LE(pitch, 1.2f);
  frames(3);
  // The chest turns toward the enemy standing off to the right.
  mb::Transform* chest = unit->anim[0]->bone("chest");
  ASSERT_NE(chest, nullptr);
  const glm::vec3 facing = chest->rotation() * glm::vec3(0.f, 0.f, 1.f);
  // A full turn to the enemy at 45 degrees would give an x of about 0.71. The limit of 0.3 accepts
  // a turn still in progress, from about 17 degrees on.
  EXPECT_GT(facing.x, 0.3f);
}

TEST_F(CombatTest, ABuiltSoldierIsThrownBackAndUpWhenItFalls) {
  for (UnitEnum kind : {UnitEnum::Rifle, UnitEnum::Tank}) {
    SCOPED_TRACE(static_cast<int>(kind));
    UnitData d;
    d.unitEnum = kind;
    mb::GameObject* go = BuildUnit(scenes(), d);
    auto* unit = go->getComponent<Unit_1>();
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->rigidbodyModel.size(), 1u);
    mb::Ref<Unit> ref(unit);
    mb::Transform& model = unit->model3D[0]->transform();
    frames(3);
    EXPECT_TRUE(unit->rigidbodyModel[0]->isKinematic());
    EXPECT_EQ(model.position(), glm::vec3(0.f)) << "the resting body stays with its unit";
    // The unit faces the road (+z): it is thrown backwards, toward the base.
    unit->Die();
    seconds(0.3);
    EXPECT_GT(model.position().y, 0.2f);
    EXPECT_LT(model.position().z, -0.1f);
    EXPECT_LT(model.position().y, 3.f) << "a push, not a launch";
    // Together with the 0.3 s above this makes 1.6 s since the death, just past the 1.5 s a fallen
    // unit stays.
    seconds(1.3);
    EXPECT_FALSE(ref);
  }
}

TEST_F(CombatTest, AFakeProjectileFliesFromTheMuzzleToTheTargetAndGoes) {
  RecordingUnit* unit = Shooter();
  mb::GameObject* muzzle = scenes().create("Muzzle", &unit->transform());
  muzzle->transform().setLocalPosition({0.f, 1.f, 0.5f});
  unit->pivotShoot.emplace_back(&muzzle->transform());
  unit->fakeShoot = true;
  ProjectileLook look;
  look.withSound = false;
  unit->projectile = MakeProjectileTemplate(look);
  frames(1);
  EnemyBehaviour* enemy = Enemy({0.f, 0.f, 4.f}, 3.f);
  unit->ShootIndividually(0, {ColliderOf(enemy)});
  std::vector<ProjectileScript*> flying = scenes().findObjectsOfType<ProjectileScript>(true);
  ASSERT_EQ(flying.size(), 1u);
  // Held through a Ref because the projectile destroys itself on arrival, and a plain pointer
  // could not be tested after that.
  mb::Ref<ProjectileScript> shot(flying[0]);
  EXPECT_EQ(shot->transform().position(), glm::vec3(0.f, 1.f, 0.5f));
  seconds(0.18);
  ASSERT_TRUE(shot);
  EXPECT_GT(shot->transform().position().z, 3.f);
  seconds(0.1);
  EXPECT_FALSE(shot) << "gone once it arrives";
  EXPECT_FLOAT_EQ(enemy->currentLifePoint, 100.f) << "purely visual";
}

}  // namespace
}  // namespace combattest
