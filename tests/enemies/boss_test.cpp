// The bosses against a real game controller: their strength key, the stop line and the
// countdown, destruction in time or the salvo and its pay, the nuke's third, the damage
// stages; and the camera shake that ends where it started.
#include <gtest/gtest.h>

#include "enemies/BossBehaviour.h"
#include "enemies/ShakeCamera.h"
#include "enemies_fixture.h"
#include "screens/UIController.h"

namespace {

using enemiestest::FightTest;
using State = EnemyBehaviour::State;

// Fills in a boss record from the few values the tests vary; the timer is the length in seconds of
// the countdown at the stop line.
EnemyData bossRecord(EnemyClass kind, float life, float coins, float timer = 4.f) {
  EnemyData r;
  r.type = EnemyBehaviour::Type::BOSS;
  r.kind = kind;
  r.lifePointMax = life;
  r.coinValue = coins;
  r.timerAttack = timer;
  r.agentSpeed = 6.f;
  return r;
}

class BossTest : public FightTest {
 protected:
  // Spawns the boss at z = 30, far enough out that it has to walk to its stop line first.
  BossBehaviour* boss(EnemyClass kind, float life, float coins, float timer = 4.f) {
    return spawnKind<BossBehaviour>(bossRecord(kind, life, coins, timer), {0.f, 0.f, 30.f});
  }
  // Bounded: the boss reaches its stop line within 20 s.
  void walkToTheStopLine(BossBehaviour& b) {
    // The loop ends early once the boss stops walking. A failed ASSERT here leaves only this
    // helper, so the calling test still runs on and may report further failures.
    for (int i = 0; i < 1200 && b.current_State == State::WALK; ++i) frames(1);
    ASSERT_EQ(b.current_State, State::IDLE);
  }
};

// The strength is a stored count that starts at 1 and multiplies the life of the next boss of that
// type. With a base of 100 the three tanks have 100, 200 and 300 life, and the stored count goes
// to 2, 3 and 4. Each tank must be destroyed before the next one spawns, since the count is raised
// by its destruction.
TEST_F(BossTest, EachBossDestroyedMakesTheNextOfItsTypeStronger) {
  startFight(10000);
  EXPECT_EQ(BossBehaviour::StrengthKey(BossBehaviour::BossType::Helico), "BOSS_Helico");
  EXPECT_EQ(BossBehaviour::StrengthKey(BossBehaviour::BossType::Tank), "BOSS_Tank");
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    BossBehaviour* tank = boss(EnemyClass::Tank, 100.f, 10.f);
    ASSERT_NE(dynamic_cast<TankBOSS*>(tank), nullptr);
    EXPECT_EQ(tank->powerScaleLife, n);
    EXPECT_FLOAT_EQ(tank->lifePointMax, 100.f * static_cast<float>(n)) << "the third tank has triple life";
    EXPECT_FLOAT_EQ(tank->distanceToEnd, 0.f) << "units always take the boss first";
    tank->GetHit(tank->lifePointMax);
    EXPECT_EQ(mb::PlayerPrefs::GetInt("BOSS_Tank", 1), n + 1);
  }
  EXPECT_EQ(mb::PlayerPrefs::GetInt("BOSS_Helico", 1), 1) << "each type keeps its own count";
  EXPECT_EQ(boss(EnemyClass::Helicopter, 100.f, 10.f)->lifePointMax, 100.f);
}

TEST_F(BossTest, ABossDestroyedInItsCountdownPaysAndNeverAttacks) {
  startFight(500);
  BossBehaviour* b = boss(EnemyClass::Helicopter, 100.f, 50.f, 3.f);
  const float z0 = b->transform().position().z;
  walkToTheStopLine(*b);
  const float stopped = b->transform().position().z;
  EXPECT_LT(stopped, z0) << "it came closer";
  EXPECT_GE(stopped, b->distanceToGo.z - 0.5f) << "and stopped at its line";
  EXPECT_NEAR(b->CountdownLeft(), 3.f, 0.1f);
  // One second into a countdown of three, so the hit lands well before the salvo is due.
  seconds(1.0);
  b->GetHit(100.f);
  EXPECT_EQ(b->current_State, State::DEAD);
  EXPECT_FLOAT_EQ(coins->TMPCurrency, 50.f);
  EXPECT_EQ(mb::PlayerPrefs::GetInt("BOSS_Helico", 1), 2);
  EXPECT_TRUE(gm->gameEND) << "the boss was the wave";
  // Runs past the moment at which the countdown would have ended, to show that a destroyed boss
  // does not fire late.
  seconds(4.0);
  EXPECT_EQ(gm->currentLifeCount, 500) << "its salvo never came";
  EXPECT_EQ(gm->CurrentGameState, GameState::LEVEL_SUCCESS);
}

// Traces one boss through hit, salvo, reload and destruction. Damage of 70 out of 100 pays 35 of
// its 50 coins when it fires, and the base loses 100 of its 1000 lives, the boss's maximum and not
// the 30 it has left. Destroying it later adds only the remaining 15 coins.
TEST_F(BossTest, ASalvoAtThirtyPercentPaysForTheDamageAndTakesTheBossesLife) {
  startFight(1000);
  BossBehaviour* b = boss(EnemyClass::Tank, 100.f, 50.f, 2.f);
  ASSERT_EQ(b->rocketList.size(), 2u) << "one rocket on each mount";
  walkToTheStopLine(*b);
  b->GetHit(70.f);
  seconds(2.1);
  ASSERT_EQ(b->current_State, State::ATTACK);
  EXPECT_FLOAT_EQ(coins->TMPCurrency, 35.f) << "the integer part of 0.7 × 50";
  EXPECT_EQ(gm->currentLifeCount, 900) << "its whole maximum life";
  EXPECT_TRUE(b->rocketList.empty());
  // More than the 30 life left, so without the immunity this hit would destroy the boss.
  b->GetHit(50.f);
  EXPECT_FLOAT_EQ(b->currentLifePoint, 30.f) << "immune while it fires";
  EXPECT_FALSE(b->ColliderBoss->enabled());

  // The base stood: the boss reloads and counts down again, open to fire once more.
  seconds(1.1);
  ASSERT_EQ(b->current_State, State::IDLE);
  EXPECT_TRUE(b->ColliderBoss->enabled());
  EXPECT_EQ(b->rocketList.size(), 2u);
  b->GetHit(30.f);
  EXPECT_EQ(b->current_State, State::DEAD);
  EXPECT_FLOAT_EQ(coins->TMPCurrency, 50.f) << "its coins are paid once in all";
  EXPECT_TRUE(gm->gameEND);
}

// The base has 10 lives against a salvo worth 100, so the first one decides the fight.
TEST_F(BossTest, ASalvoTheBaseCannotTakeEndsTheFight) {
  startFight(10);
  BossBehaviour* b = boss(EnemyClass::Helicopter, 100.f, 50.f, 1.f);
  walkToTheStopLine(*b);
  seconds(1.2);
  EXPECT_EQ(b->current_State, State::ATTACK);
  EXPECT_TRUE(gm->gameEND);
  // Longer than the 1.1 seconds after which a boss facing a surviving base is back in its
  // countdown, so staying in ATTACK means that no reload took place.
  seconds(3.0);
  EXPECT_EQ(b->current_State, State::ATTACK) << "no reload after the base fell";
  EXPECT_EQ(gm->CurrentGameState, GameState::GAME_OVER);
}

TEST_F(BossTest, EachNukeTakesAThirdOfTheMaximumLife) {
  startFight(1000);
  BossBehaviour* b = boss(EnemyClass::Tank, 100.f, 10.f);
  // With the last argument true the damage of 50 is not what counts, as two such hits would
  // already destroy the boss. Each takes the integer part of 100 / 3, so three leave 100 - 99 = 1.
  for (int i = 0; i < 3; ++i) b->GetHitExplosion(50.f, b->transform(), 50.f, 50.f, true);
  EXPECT_FLOAT_EQ(b->currentLifePoint, 1.f) << "33 a nuke";
  EXPECT_NE(b->current_State, State::DEAD);
  b->GetHit(1.f);
  EXPECT_EQ(b->current_State, State::DEAD);
}

TEST_F(BossTest, OneDamageStagePerHitTheLowOneFirst) {
  struct Case {
    float percent;
    bool low, critical;
    int stage;
  };
  // The two flags say which stages have already been shown. At 30 percent with neither shown the
  // answer is still stage 1, and stage 2 follows only once the first is marked; with both shown
  // the answer is 0 at 39 percent.
  for (const Case c : {Case{80.f, false, false, 0}, Case{74.f, false, false, 1}, Case{30.f, false, false, 1},
                       Case{30.f, true, false, 2}, Case{39.f, true, true, 0}, Case{50.f, true, false, 0}}) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(BossStageToShow(c.percent, c.low, c.critical), c.stage);
  }

  startFight(1000);
  auto* heli = dynamic_cast<HelicopterBOSS*>(boss(EnemyClass::Helicopter, 100.f, 10.f));
  ASSERT_NE(heli, nullptr);
  HelicopterAnimations* anim = heli->scriptAnimation.get();
  ASSERT_NE(anim, nullptr);
  heli->GetHit(20.f);  // 80 %
  // Falls past both limits in one hit, yet only the first stage may start.
  heli->GetHit(50.f);  // 30 %: only the low-health stage
  EXPECT_TRUE(heli->activate1);
  EXPECT_FALSE(heli->activate2);
  EXPECT_TRUE(anim->LowHealthParticles.front()->isPlaying());
  EXPECT_FALSE(anim->CriticalHealthParticles.front()->isPlaying());
  // The life hardly changes here; the critical stage starts because the low one is already marked.
  heli->GetHit(1.f);
  EXPECT_TRUE(heli->activate2);
  EXPECT_TRUE(anim->CriticalHealthParticles.front()->isPlaying());
}

// The position is compared exactly at the end, so the shake has to put the stored start back;
// adding and removing offsets could leave a rounding error. Depth must not change even while it
// runs.
TEST_F(BossTest, TheShakeWandersThenEndsExactlyWhereItStarted) {
  mb::GameObject* cam = scenes().create("Camera");
  const glm::vec3 start{1.5f, 9.f, -12.f};
  cam->transform().setPosition(start);
  ShakeCamera::On(*cam, 0.7f, 0.2f);
  bool wandered = false;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    const glm::vec3 p = cam->transform().position();
    EXPECT_FLOAT_EQ(p.z, start.z);
    wandered = wandered || glm::distance(p, start) > 0.05f;
  }
  EXPECT_TRUE(wandered);
  seconds(0.3);
  EXPECT_EQ(cam->transform().position(), start);
  // A second shake over a running one starts from the rest position, never from a wander.
  ShakeCamera::On(*cam, 0.5f, 0.3f);
  frames(10);
  ShakeCamera::On(*cam, 0.5f, 0.3f);
  seconds(0.6);
  EXPECT_EQ(cam->transform().position(), start);
}

}  // namespace
