// The kinds of enemy, each against its own rule: the transport unloading before it leaves,
// the hydra's family, the shield soaking hits, the giant's size, the drone's hover and its one
// blow at the base, the floating coin sign, the sprinter's sway and the mini-boss's burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "enemies/EnemyKinds.h"
#include "enemies/SkinEnemy.h"
#include "enemies_fixture.h"

namespace {

using enemiestest::EnemiesTest;
using enemiestest::FightTest;
using Type = EnemyBehaviour::Type;

// Sets only the four fields it is given; everything else keeps EnemyData's defaults, so a test
// adds the level, shield life or passenger life itself. The type and the class are separate
// choices: the hydra below is a Type::Normal record with the Hydra class.
EnemyData kindRecord(Type type, EnemyClass kind, float life, float coins) {
  EnemyData r;
  r.type = type;
  r.kind = kind;
  r.lifePointMax = life;
  r.coinValue = coins;
  return r;
}

// Takes a snapshot, skipping empty references and bodies still listed after death. The tests need
// the copy because a hit can change listEnnemies in the middle of a loop, through a death or
// through newly born enemies. The pointers are plain ones, so they hold only until the enemies are
// destroyed.
std::vector<EnemyBehaviour*> living(const EnemiesManager& registry) {
  std::vector<EnemyBehaviour*> out;
  for (const auto& ref : registry.listEnnemies)
    if (EnemyBehaviour* e = ref.get(); e && e->current_State != EnemyBehaviour::State::DEAD) out.push_back(e);
  return out;
}

TEST_F(FightTest, ATransportUnloadsBeforeItLeavesSoItsDeathAsTheLastEnemyDoesNotWin) {
  startFight(500);
  EnemyData cargo = kindRecord(Type::Cargot, EnemyClass::Cargo, 60.f, 5.f);
  cargo.lifeLevelInit = 3;
  cargo.passengerLife = 15.f;
  std::set<size_t> loads;
  for (int i = 0; i < 8; ++i) {
    Enemy_Cargo* truck = spawnKind<Enemy_Cargo>(cargo, {0.f, 0.f, 30.f});
    ASSERT_NE(truck, nullptr);
    // The plain pointer still serves for positions until the next frame; after that only this
    // reference can tell that the transport is gone.
    const mb::Ref<Enemy_Cargo> wreck(truck);
    EXPECT_FALSE(truck->HumanBehaviour) << "a plain model, recoloured on its renderer";
    const std::vector<EnemyBehaviour*> before = living(*registry);
    truck->GetHit(1000.f);  // destroyed as the only enemy standing
    EXPECT_FALSE(gm->gameEND) << "its passengers were registered before it left";
    const std::vector<EnemyBehaviour*> passengers = living(*registry);
    // Subtracts whoever stood there before, less the transport itself. In the first round before
    // holds 1, so 3 living means 3 - 0 = 3 passengers; later a survivor makes before 2, so 4
    // living gives 4 - 1 = 3.
    loads.insert(passengers.size() - (before.size() - 1));
    for (EnemyBehaviour* p : passengers) {
      if (std::find(before.begin(), before.end(), p) != before.end()) continue;
      EXPECT_EQ(p->lifeLevelInit, 3) << "at the transport's life level";
      EXPECT_FLOAT_EQ(p->lifePointMax, 45.f);
      EXPECT_EQ(p->current_State, EnemyBehaviour::State::WALK);
      EXPECT_LE(glm::distance(p->transform().position(), truck->transform().position()), truck->rayonSpawn + 1e-3f);
    }
    // The passengers are killed but one, so the next transport is again the wave's only hope.
    std::vector<EnemyBehaviour*> all = living(*registry);
    // Stops one short of the end, so the last one in the list survives. The k + 1 form also keeps
    // an empty list from wrapping below zero, which all.size() - 1 would do.
    for (size_t k = 0; k + 1 < all.size(); ++k) all[k]->GetHit(1000.f);
    EXPECT_FALSE(gm->gameEND);
    frames(1);
    EXPECT_FALSE(wreck) << "no wreck is left: removed at once";
  }
  EXPECT_EQ(loads, (std::set<size_t>{2, 3, 4})) << "between 2 and 4 passengers, both ends reached";
  for (EnemyBehaviour* e : living(*registry)) e->GetHit(1000.f);
  EXPECT_TRUE(gm->gameEND) << "the last passenger's death wins";
  EXPECT_EQ(registry->countEnemyKilled, registry->countDeadEnemy) << "every one of them a kill";
}

// Each death gives two bodies with half the life and half the size, down to division level 3: 1 +
// 2 + 4 + 8 = 15 bodies, with 80, 40, 20 and 10 life.
TEST_F(EnemiesTest, AHydraSplitsIntoTwoThenFourThenEightBodiesEachPaying) {
  EnemyData hydra = kindRecord(Type::Normal, EnemyClass::Hydra, 80.f, 3.f);
  Enemy_Hydra* first = spawnKind<Enemy_Hydra>(hydra, {0.f, 0.f, 40.f});
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->planeOpti) << "drawn as its own figure, never as the raiders' impostor";
  const float firstScale = first->transform().localScale().x;
  std::map<int, std::vector<float>> livesByLevel;
  // Levels 0 to 3 take four rounds; the fifth finds nobody and breaks. The bound also ends the
  // test if the splitting never stopped.
  for (int round = 0; round < 5; ++round) {
    const std::vector<EnemyBehaviour*> bodies = living(*registry);
    if (bodies.empty()) break;
    for (EnemyBehaviour* e : bodies) {
      auto* h = dynamic_cast<Enemy_Hydra*>(e);
      ASSERT_NE(h, nullptr);
      livesByLevel[h->divisionLevel].push_back(h->lifePointMax);
      EXPECT_FLOAT_EQ(h->currentLifePoint, h->lifePointMax);
      EXPECT_NEAR(h->transform().localScale().x, firstScale / static_cast<float>(1 << h->divisionLevel), 1e-4f);
    }
    // Uses the list taken before the hits, so bodies born during this loop wait for the next round
    // and are recorded at full life first.
    for (EnemyBehaviour* e : bodies) e->GetHit(e->lifePointMax);
    frames(2);
  }
  const std::map<int, std::vector<float>> expected = {
      {0, {80.f}}, {1, std::vector<float>(2, 40.f)}, {2, std::vector<float>(4, 20.f)}, {3, std::vector<float>(8, 10.f)}};
  EXPECT_EQ(livesByLevel, expected);
  EXPECT_EQ(registry->countEnemyKilled, 15);
  EXPECT_FLOAT_EQ(coins->TMPCurrency, 15.f * 3.f) << "each body pays";
  EXPECT_TRUE(living(*registry).empty()) << "the last bodies do not split";
}

// Traces three hits of 25 against 30 shield and 40 body: the first leaves 5 on the shield, the
// second breaks it and its spare 20 is lost, the third takes the body to 15.
TEST_F(EnemiesTest, AShieldSoaksHitsUntilItBreaksThenTheBodyTakesThem) {
  EnemyData shielded = kindRecord(Type::Shield, EnemyClass::Shield, 40.f, 2.f);
  shielded.lifeShield = 30.f;
  Enemy_Shield* e = spawnKind<Enemy_Shield>(shielded, {0.f, 0.f, 40.f});
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->Shield) << "the skin provides the shield";
  EXPECT_TRUE(e->BlockShoot) << "a straight shot stops on the shield";
  ASSERT_TRUE(e->LifeBarShield);
  EXPECT_FALSE(e->LifeBarShield->activeSelf());
  EXPECT_EQ(e->LifeBarShield->transform().parent(), &e->Shield->transform()) << "the bar rides on the shield";
  const mb::Ref<mb::GameObject> shield = e->Shield;

  e->GetHit(25.f);
  frames(10);
  EXPECT_FLOAT_EQ(e->currentLifePoint, 40.f) << "the body is untouched";
  EXPECT_FLOAT_EQ(e->currentLifeShield, 5.f);
  EXPECT_TRUE(e->LifeBarShield->activeSelf());
  EXPECT_NEAR(e->reamingLifeSHield->localScale().x, 5.f / 30.f, 1e-4f);
  EXPECT_TRUE(e->BlockShoot);

  e->GetHit(25.f);
  frames(2);
  EXPECT_FLOAT_EQ(e->currentLifePoint, 40.f) << "what breaks the shield does not reach the body";
  EXPECT_FALSE(e->BlockShoot) << "straight shots pass from now on";
  EXPECT_FALSE(shield) << "the shield is gone, its bar with it";

  e->GetHit(25.f);
  EXPECT_FLOAT_EQ(e->currentLifePoint, 15.f);

  // A nuke kills a shield bearer through a whole shield.
  Enemy_Shield* other = spawnKind<Enemy_Shield>(shielded, {2.f, 0.f, 40.f});
  // Damage 0 leaves the kill to the last argument alone, the nuke flag.
  other->GetHitExplosion(0.f, other->transform(), 5.f, 10.f, true);
  EXPECT_EQ(other->current_State, EnemyBehaviour::State::DEAD);
}

TEST_F(EnemiesTest, AGiantsSizeFollowsItsLifeUpToItsLargest) {
  EnemyData giant = kindRecord(Type::Big, EnemyClass::Giant, 300.f, 10.f);
  giant.lifeSizeFactor = 0.01f;
  giant.maxSize = 2.f;
  Enemy_Giant* e = spawnKind<Enemy_Giant>(giant, {0.f, 0.f, 40.f});
  ASSERT_NE(e, nullptr);
  const mb::Ref<Enemy_Giant> alive(e);
  struct Step {
    float hit, size;
  };
  for (const Step step : {Step{0.f, 2.f}, Step{150.f, 1.5f}, Step{150.f, 0.f}}) {
    SCOPED_TRACE(step.size);
    if (step.hit > 0.f) e->GetHit(step.hit);
    if (step.size == 0.f) {
      EXPECT_EQ(e->current_State, EnemyBehaviour::State::DEAD);
      EXPECT_FLOAT_EQ(e->SizeForLife(), 0.f) << "shrinking away";
    }
    // The scale moves to its target over shrinkSmoothTime, so it is read only after that time plus
    // a margin. In the last step the giant is removed during this wait, which is why the scale
    // check is skipped for size 0 and e is not read again.
    seconds(e->shrinkSmoothTime + 0.05);
    if (step.size > 0.f) {
      EXPECT_NEAR(e->transform().localScale().x, step.size, 1e-3f);
    }
  }
  EXPECT_FALSE(alive) << "shrunk away: no corpse";
  // At 400 life the factor asks 4: the largest size holds it at 2.
  giant.lifePointMax = 400.f;
  Enemy_Giant* big = spawnKind<Enemy_Giant>(giant, {0.f, 0.f, 40.f});
  EXPECT_FLOAT_EQ(big->SizeForLife(), 2.f);
}

// At level 2 the drone has 30 x 2 = 60 life, and arriving takes that maximum from the base: 200 -
// 60 = 140.
TEST_F(FightTest, ADroneHoversAndReachingTheBaseTakesItsMaximumLifeOnce) {
  startFight(200);
  EnemyData drone = kindRecord(Type::Drone, EnemyClass::Drone, 30.f, 2.f);
  drone.lifeLevelInit = 2;
  spawn({0.f, 0.f, 80.f}, 1, 10.f, 1.f);  // far behind: the wave goes on after the drone
  const mb::Ref<Enemy_Drone> e = spawnKind<Enemy_Drone>(drone, {0.f, 0.f, 8.f});
  ASSERT_TRUE(e);
  // The hover moves the model inside the enemy, so it is measured in local coordinates against
  // this rest point, apart from the enemy's own walk.
  const glm::vec3 rest = e->localInitModelPos;
  EXPECT_GT(rest.y, 1.f) << "it flies";
  EXPECT_EQ(e->lifeBar->parent(), &e->model3D->transform()) << "its bar follows the hovering model";
  float lowest = rest.y, highest = rest.y;
  bool moved = false;
  for (int i = 0; i < 600 && e; ++i) {
    frames(1);
    // The drone may reach the base and be destroyed within that frame, so the reference is checked
    // again before the model is read.
    if (!e) break;
    const glm::vec3 p = e->model3D->transform().localPosition();
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    moved = moved || glm::distance(p, rest) > 0.05f;
  }
  EXPECT_FALSE(e) << "it reached the base and went";
  EXPECT_TRUE(moved);
  EXPECT_GE(lowest, rest.y - 1.5f - 1e-3f);
  EXPECT_LE(highest, rest.y + 0.5f + 1e-3f);
  EXPECT_EQ(gm->currentLifeCount, 140) << "60 taken, once";
  EXPECT_EQ(registry->countEnemyKilled, 0);
  EXPECT_EQ(registry->countDeadEnemy, 1);

  // Shot down, a drone leaves no wreck: a puff and its coin sign.
  const mb::Ref<Enemy_Drone> shot = spawnKind<Enemy_Drone>(drone, {0.f, 0.f, 40.f});
  // Taken before the hit because the drone goes at once. The sign must leave its parent first, or
  // it would be destroyed together with the drone.
  const mb::Ref<mb::Transform> sign = shot->sign.parentGoldInfo;
  shot->GetHit(100.f);
  seconds(0.2);
  EXPECT_FALSE(shot);
  ASSERT_TRUE(sign) << "the sign floats on a moment";
  EXPECT_EQ(sign->parent(), nullptr);
  seconds(1.);
  EXPECT_FALSE(sign);
}

TEST_F(EnemiesTest, FallenRaidersShowTheirCoinsRisingAndFading) {
  struct Case {
    Type type;
    EnemyClass kind;
  };
  for (const Case c : {Case{Type::Normal, EnemyClass::Basic}, Case{Type::Speedy, EnemyClass::Speedy},
                       Case{Type::Shield, EnemyClass::Shield}, Case{Type::UA, EnemyClass::DoubleAgent}}) {
    SCOPED_TRACE(enemyClassName(c.kind));
    EnemyData record = kindRecord(c.type, c.kind, 10.f, 4.f);
    record.lifeLevelInit = 2;
    record.lifeShield = 1.f;
    EnemyBehaviour* e = spawnKind(record, {0.f, 0.f, 40.f});
    ASSERT_NE(e, nullptr);
    CoinSign* sign = nullptr;
    // The sign is a member of the concrete classes, so each is tried. The double agent has no cast
    // of its own and has to match one of these three, or the check below fails.
    if (auto* k = dynamic_cast<Enemy_Basic*>(e)) sign = &k->sign;
    if (auto* k = dynamic_cast<Enemy_Speedy*>(e)) sign = &k->sign;
    if (auto* k = dynamic_cast<Enemy_Shield*>(e)) sign = &k->sign;
    ASSERT_NE(sign, nullptr);
    const mb::Ref<mb::Transform> t = sign->parentGoldInfo;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->localScale(), glm::vec3(0.f)) << "hidden while it walks";
    const float startY = t->position().y;
    e->GetHit(100.f);  // the shield, then the body
    // Needed by the shield bearer, whose first hit is spent on the shield. The other kinds are
    // already dead here, and the sign must still read +8, 4 coins times level 2.
    e->GetHit(100.f);
    seconds(0.15);
    ASSERT_EQ(e->current_State, EnemyBehaviour::State::DEAD);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->parent(), nullptr) << "left where the enemy fell";
    EXPECT_TRUE(t->gameObject().activeInHierarchy());
    EXPECT_EQ(sign->label->text, "+8");
    // 1.15 s after the fall: up by 1, full size and almost transparent. The sign pointer leads
    // into the enemy, so it may be read only while the body still lies there.
    seconds(1.0);
    EXPECT_NEAR(t->position().y, startY + 1.f, 0.05f);
    EXPECT_NEAR(t->localScale().x, 1.f, 1e-3f);
    EXPECT_LT(sign->imageGold.front()->color.a, 0.1f) << "faded";
    seconds(1.2);
    EXPECT_FALSE(t) << "gone with the body";
  }
  EXPECT_EQ(scenes().findObjectsOfType<Enemy_DoubleAgent>().size(), 0u) << "the agent went with its body";
}

TEST_F(EnemiesTest, ASprinterSwaysAcrossTheRoadAndAMiniBossBurstsIntoCoins) {
  Enemy_Speedy* runner = spawnKind<Enemy_Speedy>(kindRecord(Type::Speedy, EnemyClass::Speedy, 10.f, 1.f), {0.f, 0.f, 60.f});
  ASSERT_NE(runner, nullptr);
  // Starting both extremes at 0 means each side must be reached on its own, at least 0.19 and at
  // most 0.75 off the middle. The sway sits on modeMove, so that is read and not the enemy's own
  // position.
  float left = 0.f, right = 0.f;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    const float x = runner->modeMove->localPosition().x;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_GT(right, 0.19f);
  EXPECT_LT(left, -0.19f);
  EXPECT_LE(right, 0.75f + 1e-3f);
  EXPECT_GE(left, -0.75f - 1e-3f);

  auto* chief = spawnKind<Enemy_MiniBoss>(kindRecord(Type::MiniBoss, EnemyClass::MiniBoss, 10.f, 20.f), {2.f, 0.f, 60.f});
  ASSERT_NE(chief, nullptr);
  ASSERT_TRUE(chief->coinBlast);
  EXPECT_FALSE(chief->coinBlast->isPlaying());
  chief->GetHit(10.f);
  seconds(0.15);
  EXPECT_TRUE(chief->coinBlast->isAlive());
}

TEST_F(EnemiesTest, EveryKindWearsItsOwnFigureDrawnAsOneSkin) {
  // Holds the rigs' skins by address, so two kinds sharing one skin would leave fewer than eight
  // entries.
  std::set<const void*> looks;
  for (Type type : {Type::Normal, Type::Big, Type::Speedy, Type::Shield, Type::Cargot, Type::Drone, Type::MiniBoss,
                    Type::UA}) {
    SCOPED_TRACE(enemyTypeName(type));
    EnemyBehaviour* e = spawnKind(kindRecord(type, DefaultClassOf(type), 10.f, 1.f), {0.f, 0.f, 60.f});
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->skinScript);
    const mb::MeshRenderer* r =
        e->HumanBehaviour ? e->skinnedModelRenderer.front().get() : e->modelRenderer.get();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->mesh()->skin().skin) << "a rig's bone, drawn with the others of its kind";
    looks.insert(r->mesh()->skin().skin.get());
  }
  EXPECT_EQ(looks.size(), 8u) << "no two kinds look alike";
}

}  // namespace
