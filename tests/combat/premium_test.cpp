// The premium soldiers built as the game builds them (model, rigs, effects, sound emitter)
// against enemies found by the real physics queries: the ray gun's bursts and locked aim, the
// flamethrower's three jets and its sound loop, the spy's thrown turret.
#include <cmath>

#include "combat/Turrel.h"
#include "combat/Unit_Flamethrower.h"
#include "combat/Unit_Railgun.h"
#include "combat/Unit_Spy.h"
#include "combat_fixture.h"
#include "platform/engine.h"
#include "settings/SoundManager.h"

namespace combattest {
namespace {

// Far more than the tests deal, so no enemy dies from damage, and whole-number hits subtract from
// it exactly in float.
constexpr float kLife = 10000.f;

class PremiumTest : public CombatTest {
 protected:
  // A premium soldier of `unitClass` at the origin facing +z (toward the enemies), 1 damage a
  // hit, past its opening delay.
  template <class T>
  T* Premium(const char* unitClass, UnitEnum kind, float range, float interval,
             UnitPremiumRecord premium = {}) {
    UnitData d;
    // The string picks which component the template adds, so it must name the same class as T or
    // the getComponent below finds nothing.
    d.unitClass = unitClass;
    d.unitEnum = kind;
    d.howToGet = typeGetUnit::Premium;
    d.baseRange = range;
    d.baseFireDelay = interval;
    d.baseDamage = 1.f;
    d.powerShootBack = 0.f;
    d.premium = premium;
    mb::GameObject* go =
        MakeUnitTemplate(d).instantiate(scenes(), glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    T* unit = go->getComponent<T>();
    EXPECT_NE(unit, nullptr) << unitClass;
    // Clearing this skips the opening delay, so the tests' timings count from the fire interval
    // and the burst settings alone.
    unit->firstShoot = false;
    return unit;
  }
  // At 1 damage a hit, the life lost is also the number of hits.
  static float Hits(const EnemyBehaviour* e) { return kLife - e->currentLifePoint; }
};

// --- the ray gun

TEST_F(PremiumTest, TheRayGunHitsEveryEnemyOnItsLineAboutFourTimesABurstThenRechargesTwoSeconds) {
  // Charging takes 2 s and the burst 1 s, so bursts run from 2 to 3 s and from 5 to 6 s after
  // ReadyToFight. The waits below stop at 1.9, 2.5, 3.1, 4.9 and 6.2 s, each inside or just past
  // one of these phases.
  UnitPremiumRecord bursts;
  bursts.cooldownDuration = 2.f;
  bursts.laserDuration = 1.f;
  auto* gun = Premium<Unit_Railgun>("Unit_Railgun", UnitEnum::RayGun, 11.f, 0.25f, bursts);
  // A row down its line, the nearest to the base in front; a shield among them stops nothing.
  EnemyBehaviour* row[] = {Enemy({0, 0, 4}, 5.f, kLife), Enemy({0, 0, 6}, 6.f, kLife),
                           Enemy({0, 0, 9}, 7.f, kLife)};
  row[1]->BlockShoot = true;
  // About 7.8 from the gun, well within its range of 11, so only its direction can spare it.
  EnemyBehaviour* aside = Enemy({5, 0, 6}, 8.f, kLife);
  frames(1);
  gun->ReadyToFight();
  seconds(1.9);
  for (EnemyBehaviour* e : row) EXPECT_EQ(Hits(e), 0.f) << "still charging";
  EXPECT_FALSE(gun->laserBeamController->Displayed());
  seconds(0.6);
  EXPECT_TRUE(gun->laserBeamController->Displayed()) << "the beam shows during the burst";
  EXPECT_TRUE(gun->laserImpact->isPlaying());
  EXPECT_EQ(gun->laserImpact->transform().parent(), nullptr) << "the impact glow is not the unit's child";
  // Measured on x and z alone, so a height difference between the two ends doesn't count. The
  // farthest enemy stands at 9, which shows that the beam isn't cut at the last one it hits.
  const auto& line = gun->laserBeamController->beamRenderer->positions;
  ASSERT_EQ(line.size(), 2u);
  EXPECT_NEAR(glm::distance(glm::vec2(line[0].x, line[0].z), glm::vec2(line[1].x, line[1].z)), 11.f, 1e-3f)
      << "drawn at full range";
  seconds(0.6);
  const float firstBurst = Hits(row[0]);
  // A 1 s burst at a 0.25 s interval gives four hits, with one either way for shots that fall on
  // its edges.
  EXPECT_GE(firstBurst, 3.f);
  EXPECT_LE(firstBurst, 5.f);
  for (EnemyBehaviour* e : row) EXPECT_EQ(Hits(e), firstBurst) << "every enemy on the line, shield or not";
  EXPECT_EQ(Hits(aside), 0.f) << "off the line";
  EXPECT_FALSE(gun->laserBeamController->Displayed()) << "the burst is over";
  EXPECT_TRUE(gun->cooldownEffect->isPlaying()) << "charging again";
  seconds(1.8);
  EXPECT_EQ(Hits(row[0]), firstBurst) << "nothing while it recharges";
  seconds(1.3);
  EXPECT_GE(Hits(row[0]), firstBurst + 3.f) << "the next burst";
  EXPECT_LE(Hits(row[0]), firstBurst + 5.f);
}

TEST_F(PremiumTest, TheRayGunLocksWhereItsTargetStoodAndFreezesItsPoseUnlessItMaySwitch) {
  struct Case {
    bool canSwitchTarget;
    bool hitsTheLockLine;  // after the first target dies
    bool hitsTheNewTarget;
    float speedDuringBurst;
  };
  // The burst runs from 0.5 to 2.5 s. The checks fall at 0.9 s, at 1.7 s after the first target is
  // gone, and at 2.7 s when the lock and the frozen pose must be released.
  for (const Case& c : {Case{false, true, false, 0.f}, Case{true, false, true, 1.f}}) {
    SCOPED_TRACE(c.canSwitchTarget ? "may switch" : "locked");
    UnitPremiumRecord bursts;
    bursts.canSwitchTarget = c.canSwitchTarget;
    bursts.cooldownDuration = 0.5f;
    bursts.laserDuration = 2.f;
    auto* gun = Premium<Unit_Railgun>("Unit_Railgun", UnitEnum::RayGun, 11.f, 0.25f, bursts);
    EnemyBehaviour* first = Enemy({0, 0, 5}, 1.f, kLife);
    EnemyBehaviour* behindOnLine = Enemy({0, 0, 9}, 50.f, kLife);
    // Next in line once the first target falls: it is nearer than behindOnLine by plain distance,
    // 6.4 against 9, and also has the lower second argument. Standing off the z axis, it can be
    // hit only if the beam turns.
    EnemyBehaviour* newTarget = Enemy({4, 0, 5}, 10.f, kLife);
    frames(1);
    gun->ReadyToFight();
    seconds(0.9);
    ASSERT_GT(Hits(first), 0.f) << "the burst has begun on the first target";
    EXPECT_EQ(gun->targetLocked, !c.canSwitchTarget);
    EXPECT_FLOAT_EQ(gun->anim.front()->speed(), c.speedDuringBurst);
    // The first target falls; the core turns to the next nearest, off the old line.
    first->current_State = EnemyBehaviour::State::DEAD;
    // The state is set by hand instead of through damage, so the collider is switched off here as
    // well to keep the physics queries from finding the body.
    first->gameObject().getComponent<mb::Collider>()->setEnabled(false);
    // The beam has already passed through this enemy while aimed at the first, so the test looks
    // for growth from here and not for a nonzero total.
    const float lineBefore = Hits(behindOnLine);
    seconds(0.8);
    EXPECT_EQ(Hits(behindOnLine) > lineBefore, c.hitsTheLockLine);
    EXPECT_EQ(Hits(newTarget) > 0.f, c.hitsTheNewTarget);
    EXPECT_FLOAT_EQ(gun->anim.front()->speed(), c.speedDuringBurst) << "for the whole burst";
    seconds(1.f);
    EXPECT_FALSE(gun->targetLocked) << "the burst has ended";
    EXPECT_FLOAT_EQ(gun->anim.front()->speed(), 1.f) << "the pose moves again";
    // Both cases use the same positions, so the field is emptied between them. The frame after the
    // loop lets the destruction take effect.
    for (mb::GameObject* go :
         {&gun->gameObject(), &first->gameObject(), &behindOnLine->gameObject(), &newTarget->gameObject()})
      scenes().destroy(go);
    frames(1);
  }
}

TEST_F(PremiumTest, ABurstThatOpensWithNobodyInRangeLocksOnItsFirstShot) {
  // Charged before anyone came: the first shot already goes where the target stands, off the
  // gun's own forward.
  UnitPremiumRecord bursts;
  // With no charging time the burst opens at once, and 3 s keeps it open past the half second
  // spent waiting for an enemy.
  bursts.cooldownDuration = 0.f;
  bursts.laserDuration = 3.f;
  auto* gun = Premium<Unit_Railgun>("Unit_Railgun", UnitEnum::RayGun, 11.f, 0.25f, bursts);
  frames(1);
  gun->ReadyToFight();
  seconds(0.5);
  ASSERT_FALSE(gun->targetLocked) << "nobody to lock on yet";
  // 45 degrees off the gun's forward and about 5.7 away, so a shot along the gun's own forward
  // would miss it.
  EnemyBehaviour* target = Enemy({4, 0, 4}, 1.f, kLife);
  // This one frame has to find the target, lock on it and fire.
  frames(1);
  EXPECT_EQ(Hits(target), 1.f) << "the first shot";
  EXPECT_TRUE(gun->targetLocked);
  // The lock is a stored point, not a link to the enemy, so it stays where the target stood even
  // if the target moves or dies.
  EXPECT_NEAR(glm::distance(gun->lockedTarget, glm::vec3(4, 0, 4)), 0.f, 1e-4f);
}

TEST_F(PremiumTest, TheRayGunsDeathPutsOutItsBeamAndTakesItsImpactGlowAlong) {
  UnitPremiumRecord bursts;
  bursts.cooldownDuration = 0.f;
  auto* gun = Premium<Unit_Railgun>("Unit_Railgun", UnitEnum::RayGun, 11.f, 0.25f, bursts);
  Enemy({0, 0, 5}, 1.f, kLife);
  frames(1);
  gun->ReadyToFight();
  seconds(0.3);
  ASSERT_TRUE(gun->laserBeamController->Displayed());
  // Kept apart from the gun because the gun goes away after Die. The reference turns false once
  // the particle system is destroyed, which the last check relies on.
  mb::Ref<mb::ParticleSystem> impact = gun->laserImpact;
  gun->Die();
  EXPECT_FALSE(gun->laserBeamController->Displayed());
  EXPECT_FALSE(impact->isPlaying());
  // The beam and the glow go out inside Die, but the objects stay for a while before they are
  // removed, hence the wait.
  seconds(1.7);
  EXPECT_FALSE(impact) << "destroyed with the unit, though it hangs at the scene's root";
}

// --- the flamethrower

TEST_F(PremiumTest, TheFlamethrowersThreeJetsBurnUpToAShieldAndTwiceWhereTheyCross) {
  // Shoot is called directly and ReadyToFight is not, so each call is exactly one volley and hits
  // can be counted exactly.
  auto* flamer = Premium<Unit_Flamethrower>("Unit_Flamethrower", UnitEnum::FlameThrower, 5.f, 0.25f);
  frames(1);
  // The jets point at -10, 0 and +10 degrees. An enemy at 5 degrees and distance 2 lies about 0.17
  // from two of their axes, near enough to both, while one at -10 degrees and distance 3 is about
  // 0.52 from the front axis and meets just its own jet. The 0.1 radius keeps the bodies from
  // reaching into a neighbouring jet.
  const float rad10 = glm::radians(10.f), rad5 = glm::radians(5.f);
  EnemyBehaviour* target = Enemy({0, 0, 4}, 1.f, kLife, 0.1f);
  EnemyBehaviour* crossing = Enemy({2.f * std::sin(rad5), 0, 2.f * std::cos(rad5)}, 20.f, kLife, 0.1f);
  EnemyBehaviour* leftJet = Enemy({-3.f * std::sin(rad10), 0, 3.f * std::cos(rad10)}, 20.f, kLife, 0.1f);
  // About 3.9 away, inside the range of 5, but some 40 degrees to the side.
  EnemyBehaviour* beside = Enemy({2.5f, 0, 3.f}, 20.f, kLife, 0.1f);
  flamer->current_Target = target;
  flamer->Shoot();
  EXPECT_EQ(Hits(target), 1.f);
  EXPECT_EQ(Hits(crossing), 2.f) << "in the front jet and the +10° one";
  EXPECT_EQ(Hits(leftJet), 1.f) << "the -10° jet";
  EXPECT_EQ(Hits(beside), 0.f) << "in range, on no jet";
  // One entry for each hit and not for each enemy: 1 + 2 + 1, with the crossing enemy listed
  // twice.
  EXPECT_EQ(flamer->listEnemyTouch.size(), 4u);

  // A shield on the front jet stops it there.
  EnemyBehaviour* shield = Enemy({0, 0, 2.5f}, 20.f, kLife, 0.1f);
  shield->BlockShoot = true;
  flamer->Shoot();
  EXPECT_EQ(Hits(shield), 1.f);
  EXPECT_EQ(Hits(target), 1.f) << "behind the shield";
  EXPECT_EQ(Hits(crossing), 4.f) << "before the shield on the front jet, and on the +10° one";

  // A front jet that finds nothing burns nothing, whatever the side jets would reach.
  for (EnemyBehaviour* e : {target, shield, crossing})
    e->gameObject().getComponent<mb::Collider>()->setEnabled(false);
  // This enemy keeps its collider, so the left jet could still reach it. An unchanged count shows
  // that the front jet decides whether the volley burns at all.
  const float left = Hits(leftJet);
  flamer->Shoot();
  EXPECT_EQ(Hits(leftJet), left);
}

TEST_F(PremiumTest, TheFlamethrowersFireAndSoundLoopStopOnTheFirstFrameItsRangeIsFoundEmpty) {
  scenes().create("SoundManager")->addComponent<SoundManager>();  // the game's sound player plays the loop
  auto* flamer = Premium<Unit_Flamethrower>("Unit_Flamethrower", UnitEnum::FlameThrower, 5.f, 0.25f);
  EnemyBehaviour* enemy = Enemy({0, 0, 3}, 1.f, kLife);
  frames(1);
  flamer->ReadyToFight();
  seconds(0.6);
  ASSERT_GT(Hits(enemy), 0.f);
  mb::AudioSource* sound = flamer->audioSources.front().get();
  ASSERT_TRUE(flamer->isShooting);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sound->loop());
  EXPECT_TRUE(flamer->flameJet->isPlaying()) << "the cone of fire burns";
  enemy->transform().setPosition({0, 0, 40});
  // Until the next range query the last one still holds the enemy: the roar goes on.
  int framesRun = 0;
  // Playing is checked before the step, so the frame whose query empties the list leaves the loop
  // and is judged below, where the fire must already be out. The cap of 60 frames turns a list
  // that never empties into a failed assertion instead of an endless loop.
  while (!flamer->listEnemies.empty() && framesRun < 60) {
    EXPECT_TRUE(sound->isPlaying()) << "frame " << framesRun;
    frames(1);
    ++framesRun;
  }
  ASSERT_TRUE(flamer->listEnemies.empty());
  EXPECT_FALSE(flamer->isShooting) << "stopped on the query's own frame";
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(sound->loop());
  EXPECT_FALSE(flamer->flameJet->isPlaying());
}

// --- the spy and its turret

TEST_F(PremiumTest, TheSpysTurretLandsAheadByItsRangeBonusAndUpToOneToEitherSide) {
  auto* spy = Premium<Unit_Spy>("Unit_Spy", UnitEnum::Spy, 6.f, 1.f);
  spy->EditRange(1);  // a case's bonus of 1 over the initial range
  // The spot is random, so many draws probe its bounds. Without a bonus it lies 2 to 2.5 ahead,
  // and the bonus of 1 moves both limits to 3 and 3.5.
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 spot = spy->TurretSpot();
    ASSERT_GE(spot.z, 3.f);
    ASSERT_LE(spot.z, 3.5f);
    ASSERT_LE(std::abs(spot.x), 1.f);
  }
}

TEST_F(PremiumTest, TheSpysThrowReleasesTheBagOnAnArcThatUnfoldsIntoATurretThenTheSpyFights) {
  auto* spy = Premium<Unit_Spy>("Unit_Spy", UnitEnum::Spy, 6.f, 1.f);
  frames(1);
  // Held on its own so the bag can be followed after it leaves the hand, and seen to be destroyed
  // when it lands.
  mb::Ref<mb::GameObject> bag = spy->bagTurrel;
  ASSERT_TRUE(bag);
  ASSERT_NE(bag->transform().parent(), nullptr) << "in the spy's hand";
  spy->ReadyToFight();
  EXPECT_FALSE(spy->readyToFight) << "not before the throw's release";
  // The release comes from the throwing animation's event.
  int framesRun = 0;
  while (bag && bag->transform().parent() && framesRun++ < 120) frames(1);
  ASSERT_TRUE(bag) << "released, in flight";
  // The height as the bag leaves the hand is the baseline for the arc; a flat or falling path
  // would never rise above it.
  const float released = bag->transform().position().y;
  EXPECT_TRUE(spy->readyToFight) << "ready once it has thrown";
  EXPECT_TRUE(spy->currentTurrel.empty()) << "the turret waits for the bag to land";
  float highest = released;
  // The frame count carries on from the first loop, so the throw and the flight share one limit of
  // 120 frames.
  while (bag && framesRun++ < 120) {
    highest = std::max(highest, bag->transform().position().y);
    frames(1);
  }
  EXPECT_FALSE(bag) << "the bag is gone once it lands";
  EXPECT_GT(highest, released + 0.05f) << "it flew on an arc";
  ASSERT_EQ(spy->currentTurrel.size(), 1u);
  const glm::vec3 spot = spy->currentTurrel.front()->transform().position();
  EXPECT_GE(spot.z, 2.f);
  EXPECT_LE(spot.z, 2.5f);
  EXPECT_TRUE(spy->poffCreationTurret->isAlive()) << "the puff as it unfolds";
}

TEST_F(PremiumTest, ASpyWithoutABagDropsItsTurretAtOnceAndItsDeathRemovesIt) {
  auto* spy = Premium<Unit_Spy>("Unit_Spy", UnitEnum::Spy, 6.f, 1.f);
  frames(1);
  scenes().destroy(spy->bagTurrel.get());
  // The bag's destruction takes effect during this frame. ThrowBox then finds no bag and puts the
  // turret down within the call.
  frames(1);
  spy->ThrowBox();
  ASSERT_EQ(spy->currentTurrel.size(), 1u) << "no flight to wait for";
  EXPECT_TRUE(spy->readyToFight);
  // Copied before Die, which empties the list at once; the turret itself disappears a frame later.
  mb::Ref<Turrel> turrel = spy->currentTurrel.front();
  spy->Die();
  EXPECT_TRUE(spy->currentTurrel.empty());
  frames(1);
  EXPECT_FALSE(turrel) << "the spy's turrets go with it";
}

TEST_F(PremiumTest, ASpyTakenOffTheFieldTakesItsTurretAndItsBagInFlightAlong) {
  // Removed rather than killed (the bin, another spy in its place): nothing it threw stays
  // behind to fight on, or to land later.
  auto* landed = Premium<Unit_Spy>("Unit_Spy", UnitEnum::Spy, 6.f, 1.f);
  auto* flying = Premium<Unit_Spy>("Unit_Spy", UnitEnum::Spy, 6.f, 1.f);
  frames(1);
  scenes().destroy(landed->bagTurrel.get());
  frames(1);
  landed->ThrowBox();
  mb::Ref<Turrel> turrel = landed->currentTurrel.front();
  // ThrowBox releases the bag without waiting for the animation, which leaves this spy with a bag
  // in the air while the other already has its turret down.
  flying->ThrowBox();
  mb::Ref<mb::GameObject> bag = flying->bagTurrel;
  ASSERT_TRUE(bag);
  frames(3);
  ASSERT_TRUE(bag) << "still in the air";
  // Destroying the object doesn't go through Die, so the clean-up has to hang on the removal
  // itself.
  scenes().destroy(&landed->gameObject());
  scenes().destroy(&flying->gameObject());
  frames(1);
  EXPECT_FALSE(turrel);
  EXPECT_FALSE(bag);
  // Time for a landing still pending to happen, had the flight outlived its spy.
  seconds(0.5);
  EXPECT_TRUE(scenes().findObjectsOfType<Turrel>().empty()) << "no turret lands from a bag of a spy gone";
}

TEST_F(PremiumTest, ASpyWithNoAnimationToReleaseTheBagThrowsAtOnce) {
  auto* spy = Premium<Unit_Spy>("Unit_Spy", UnitEnum::Spy, 6.f, 1.f);
  frames(1);
  // The release event comes from an animation, so with none left the spy must throw inside
  // ReadyToFight or it would never become ready.
  spy->anim.clear();
  spy->ReadyToFight();
  EXPECT_TRUE(spy->readyToFight) << "no release event will ever come";
  seconds(0.6);
  EXPECT_EQ(spy->currentTurrel.size(), 1u) << "the bag has flown and unfolded";
}

TEST_F(PremiumTest, ATurretAlwaysDealsItsAuthoredDamage) {
  TurrelData data;
  data.range = 6.f;
  data.fireRate = 0.5f;
  data.damage = 7.f;
  mb::GameObject* go =
      MakeTurrelTemplate(data).instantiate(scenes(), glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  auto* turrel = go->getComponent<Turrel>();
  turrel->firstShoot = false;
  EnemyBehaviour* enemy = Enemy({0, 0, 3}, 1.f, kLife);
  frames(1);
  // 99 leaves a remainder of 1 when divided by 7, so even one hit at this value would break the
  // multiple-of-7 check. It is set after the first frame so that start-up can't overwrite it.
  turrel->currentDamage = 99.f;  // whatever its current damage says
  seconds(1.3);
  // Needed because zero hits would also pass the remainder check.
  ASSERT_GT(Hits(enemy), 0.f);
  EXPECT_EQ(std::fmod(Hits(enemy), 7.f), 0.f) << Hits(enemy);
  EXPECT_EQ(turrel->currentRange, 6.f);
  EXPECT_EQ(turrel->currentFireRate, 0.5f);
}

}  // namespace
}  // namespace combattest
