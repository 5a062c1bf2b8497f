// One enemy at a time: its life and coins by level, hits down to death, explosions, the
// stuck rule, its walk toward the base and its impostor plane.
#include <gtest/gtest.h>

#include "combat/Unit.h"
#include "economy/CurrencyManager.h"
#include "enemies_fixture.h"

namespace {

using enemiestest::EnemiesTest;

TEST_F(EnemiesTest, ALevelScalesLifeAndCoinsAndTheKillPaysOnce) {
  struct Case {
    int level;
    float life, coins;
  };
  for (const Case c : {Case{1, 40.f, 10.f}, Case{3, 40.f, 10.f}, Case{6, 25.f, 4.f}}) {
    SCOPED_TRACE(c.level);
    const float paidBefore = coins->TMPCurrency;
    const int killsBefore = registry->countEnemyKilled;
    EnemyBehaviour* e = spawn({0.f, 0.f, 30.f}, c.level, c.life, c.coins);
    EXPECT_FLOAT_EQ(e->lifePointMax, c.life * c.level);
    EXPECT_FLOAT_EQ(e->currentLifePoint, c.life * c.level);
    EXPECT_EQ(e->amountGoldDead, static_cast<int>(c.coins) * c.level);
    EXPECT_EQ(e->current_State, EnemyBehaviour::State::WALK);

    e->GetHit(c.life * c.level - 1.f);
    EXPECT_NE(e->current_State, EnemyBehaviour::State::DEAD);
    EXPECT_FLOAT_EQ(coins->TMPCurrency, paidBefore);
    e->GetHit(1.f);  // exactly to zero
    EXPECT_EQ(e->current_State, EnemyBehaviour::State::DEAD);
    EXPECT_FLOAT_EQ(coins->TMPCurrency, paidBefore + c.coins * c.level);
    EXPECT_EQ(registry->countEnemyKilled, killsBefore + 1);
    EXPECT_FALSE(e->collider->enabled()) << "no longer a target";

    // Further hits, a second death and the kill-all pay and count nothing more.
    e->GetHit(50.f);
    e->Die(false);
    e->Die(true);
    registry->KilLAllUnit();
    EXPECT_FLOAT_EQ(coins->TMPCurrency, paidBefore + c.coins * c.level);
    EXPECT_EQ(registry->countEnemyKilled, killsBefore + 1);
    EXPECT_LT(e->currentLifePoint, 0.f) << "damage to the dead still lowers its life";
  }
  // The bodies lie a moment, then go.
  seconds(1.5);
  EXPECT_EQ(scenes().findObjectsOfType<EnemyBehaviour>().size(), 3u);
  seconds(1.0);
  EXPECT_TRUE(scenes().findObjectsOfType<EnemyBehaviour>().empty());
}

TEST_F(EnemiesTest, AUnitHitTakesTheUnitsDamageAndFlashes) {
  EnemyBehaviour* e = spawn({0.f, 0.f, 30.f}, 2, 40.f, 10.f);
  Unit* unit = scenes().create("Rifleman")->addComponent<Unit>();
  unit->damageUnit = 25.f;
  e->GetHit(*unit);
  EXPECT_FLOAT_EQ(e->currentLifePoint, 55.f);
  int flashing = 0;
  for (const auto& ps : e->hitParticules) flashing += ps->isPlaying() ? 1 : 0;
  EXPECT_EQ(flashing, 1);
}

TEST_F(EnemiesTest, TheLifeBarShowsFromTheStartOrFromItsThreshold) {
  struct Case {
    float pourcent;
    float hit;  // of a life of 100
    bool shownAtStart, shownAfterHit;
  };
  for (const Case c : {Case{100.f, 10.f, true, true}, Case{50.f, 40.f, false, false}, Case{50.f, 50.f, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.pourcent << "% hit " << c.hit);
    EnemyBehaviour* e = spawn({0.f, 0.f, 30.f}, 1, 100.f, 1.f, c.pourcent);
    EXPECT_EQ(e->lifeBar->gameObject().activeSelf(), c.shownAtStart);
    e->GetHit(c.hit);
    EXPECT_EQ(e->lifeBar->gameObject().activeSelf(), c.shownAfterHit);
    frames(10);  // the fill follows the life
    EXPECT_NEAR(e->lifeRemaning->localScale().x, 1.f - c.hit / 100.f, 1e-3f);
    e->GetHit(1000.f);
    EXPECT_FALSE(e->lifeBar->gameObject().activeSelf()) << "the dead show no bar";
  }
}

TEST_F(EnemiesTest, ABlastPushesAwayFromItsCentreWeakestAtItsRadius) {
  struct Case {
    float distance;  // from the blast centre, along +x; the radius is 4
    float minSpeed, maxSpeed;  // horizontal, away from the centre (mass 1, force 100)
  };
  // 100 × (1.01 − d / 4): 51 at half the radius, 1 at the radius; past it no pull inward.
  float z = 20.f;  // each case well apart from the bodies of the others
  for (const Case c : {Case{2.f, 45.f, 57.f}, Case{4.f, 0.85f, 1.15f}, Case{4.2f, 0.f, 0.f}}) {
    SCOPED_TRACE(c.distance);
    z += 10.f;
    mb::GameObject* centre = scenes().create("Blast");
    centre->transform().setPosition({0.f, 0.f, z});
    EnemyBehaviour* e = spawn({c.distance, 0.f, z}, 1, 10.f, 1.f);
    e->GetHitExplosion(50.f, centre->transform(), 100.f, 4.f, false);
    EXPECT_EQ(e->current_State, EnemyBehaviour::State::DEAD);
    EXPECT_FALSE(e->rigd->isKinematic());
    frames(2);
    const glm::vec3 v = e->rigd->velocity();
    EXPECT_GE(v.x, c.minSpeed - 1e-3f);
    EXPECT_LE(v.x, c.maxSpeed + 1e-3f);
    EXPECT_LE(std::abs(v.z), 0.1f * std::max(c.maxSpeed, 0.01f) + 1e-3f) << "straight away from the centre";
    if (c.maxSpeed > 0.f) {
      EXPECT_GT(v.y, 0.f) << "and up";
    }
  }
}

TEST_F(EnemiesTest, TheNukeKillsWhateverTheLifeAndAnEarlierBlastDecidesTheThrow) {
  mb::GameObject* centre = scenes().create("Blast");
  centre->transform().setPosition({0.f, 0.f, 30.f});
  EnemyBehaviour* tough = spawn({-1.f, 0.f, 30.f}, 6, 1000.f, 1.f);
  tough->GetHitExplosion(0.f, centre->transform(), 50.f, 5.f, true);
  EXPECT_EQ(tough->current_State, EnemyBehaviour::State::DEAD);
  EXPECT_FLOAT_EQ(tough->currentLifePoint, 0.f);

  // Survives a blast, then a unit's direct hit kills it: it is thrown from the blast.
  EnemyBehaviour* e = spawn({2.f, 0.f, 30.f}, 1, 30.f, 1.f);
  e->GetHitExplosion(10.f, centre->transform(), 50.f, 5.f, false);
  EXPECT_NE(e->current_State, EnemyBehaviour::State::DEAD);
  Unit* unit = scenes().create("Sniper")->addComponent<Unit>();
  unit->damageUnit = 30.f;
  e->GetHit(*unit);
  EXPECT_EQ(e->current_State, EnemyBehaviour::State::DEAD);
  frames(2);
  EXPECT_GT(e->rigd->velocity().x, 1.f);
  EXPECT_LT(tough->rigd->velocity().x, -1.f);
}

TEST_F(EnemiesTest, AStuckEnemyDiesOnItsOwnPayingAsAKill) {
  registry->speedWaveEnemy = 0.f;  // held in place
  EnemyBehaviour* stuck = spawn({0.f, 0.f, 40.f}, 2, 20.f, 5.f);
  seconds(1.9);
  EXPECT_EQ(stuck->current_State, EnemyBehaviour::State::WALK);
  seconds(0.3);
  EXPECT_EQ(stuck->current_State, EnemyBehaviour::State::DEAD);
  EXPECT_FLOAT_EQ(coins->TMPCurrency, 10.f);
  EXPECT_EQ(registry->countEnemyKilled, 1);
  EXPECT_TRUE(registry->listEnnemies.empty());

  registry->speedWaveEnemy = 3.f;
  EnemyBehaviour* walking = spawn({0.f, 0.f, 40.f}, 1, 20.f, 5.f);
  seconds(5);
  EXPECT_EQ(walking->current_State, EnemyBehaviour::State::WALK);
}

TEST_F(EnemiesTest, WalkingBringsTheEnemyNearerTheBaseEveryMoment) {
  registry->Opti = false;  // its figure, running, from the start
  EnemyBehaviour* e = spawn({1.f, 0.f, 40.f}, 1, 20.f, 1.f);
  frames(1);
  float last = e->distanceToEnd;
  for (int i = 0; i < 8; ++i) {
    seconds(0.5);
    EXPECT_LT(e->distanceToEnd, last - 1.f) << i;  // about 1.5 m every half second
    last = e->distanceToEnd;
  }
  // It faces where it walks.
  EXPECT_LT(e->transform().forward().z, -0.9f);
  EXPECT_EQ(e->anim->currentState(), "run");
}

TEST_F(EnemiesTest, TheImpostorStudioFilmsEachLevelInItsOwnCellFromTheFront) {
  const mb::Camera* studio = nullptr;
  for (const mb::Camera* cam : scenes().findObjectsOfType<mb::Camera>(true))
    if (cam->targetTexture) studio = cam;
  ASSERT_NE(studio, nullptr);
  ASSERT_EQ(registry->optiListEnemy.size(), 1u);
  const EnemiesManager::OptiList& opti = registry->optiListEnemy[0];
  ASSERT_EQ(opti.models.size(), opti.rendererCam.size());
  const float width = static_cast<float>(studio->targetTexture->width());
  for (size_t k = 0; k < opti.models.size(); ++k) {
    SCOPED_TRACE(k);
    const mb::Transform& model = opti.models[k]->transform();
    // Where the model's middle lands in the picture is inside the cell its level's material shows.
    const float u = studio->worldToScreenPoint(model.position() + glm::vec3(0.f, 0.8f, 0.f)).x / width;
    const mb::Material& mat = *opti.rendererCam[k];
    EXPECT_GT(u, mat.textureOffset.x);
    EXPECT_LT(u, mat.textureOffset.x + mat.textureScale.x);
    // Filmed face on, facing down the road as walking enemies do, so the sun lights it alike.
    EXPECT_LT(glm::dot(model.forward(), studio->transform().forward()), -0.9f);
    EXPECT_LT(model.forward().z, -0.9f);
  }
}

TEST_F(EnemiesTest, AFarEnemyIsAnImpostorUntilItComesNear) {
  ASSERT_TRUE(registry->Opti);
  EnemyBehaviour* e = spawn({0.f, 0.f, 40.f}, 3, 20.f, 1.f);
  // The fallback target is 40 ahead; the plane turns into the model under 28.
  EXPECT_TRUE(e->isOpti);
  EXPECT_TRUE(e->planeOpti->activeSelf());
  EXPECT_FALSE(e->model3D->activeSelf());
  const auto* quad = e->planeOpti->getComponentInChildren<mb::MeshRenderer>(true);
  EXPECT_EQ(quad->material(), registry->getMatOpti(EnemyBehaviour::Type::Normal, 3));
  EXPECT_NE(quad->material(), registry->getMatOpti(EnemyBehaviour::Type::Normal, 2));
  ASSERT_TRUE(quad->material()->texture);
  EXPECT_TRUE(quad->material()->texture->isRenderTarget());

  seconds(3.5);  // 10.5 m nearer: 29.5 away
  EXPECT_TRUE(e->isOpti);
  seconds(1.0);
  EXPECT_FALSE(e->isOpti);
  EXPECT_FALSE(e->planeOpti->activeSelf());
  EXPECT_TRUE(e->model3D->activeSelf());
  EXPECT_TRUE(e->anim->getBool("Run"));

  // An enemy near from the start never shows the plane once walking; a death shows the model.
  EnemyBehaviour* killed = spawn({0.f, 0.f, 40.f}, 1, 20.f, 1.f);
  killed->GetHit(100.f);
  EXPECT_FALSE(killed->isOpti);
  EXPECT_TRUE(killed->model3D->activeSelf());
}

}  // namespace
