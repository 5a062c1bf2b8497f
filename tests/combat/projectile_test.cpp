/*
 * Checks the throwing curve, exploding projectiles, a one-way follower, floating signs, a part
 * that turns toward its target, and the reading of the unit catalogue. The scene cases build an
 * object, start it with a call such as Throw, Explose, SetTarget or PlayEffect, and step frames to
 * watch it. Projectiles and signs destroy themselves when done, so the tests hold an mb::Ref,
 * which turns false once its object is gone, and test it before touching the object again.
 */
#include "combat/Bezier.h"
#include "combat/EffectUP.h"
#include "combat/FollowGameObject.h"
#include "combat/ObjUnitScript.h"
#include "combat/ProjectileScript.h"
#include "combat_fixture.h"
#include "data/UnitCatalogueData.h"
#include "platform/engine.h"
#include "platform/json.h"

namespace combattest {
namespace {

TEST(BezierCurve, PassesThroughItsEndsAndFollowsTheCubicBetween) {
  const glm::vec3 a{0, 0, 0}, b{0, 4, 1}, c{10, 4, 1}, d{10, 0, 0};
  Bezier curve(a, b, c, d, 50);
  ASSERT_EQ(curve.listPoints.size(), 50u);
  EXPECT_EQ(curve.listPoints.front(), a);
  EXPECT_EQ(curve.listPoints.back(), d);
  // At the ends one weight is 1 and the others are 0, so exact equality holds and a throw starts
  // and lands exactly on its given points.
  EXPECT_EQ(curve.BezierPosition(0.f), a);
  EXPECT_EQ(curve.BezierPosition(1.f), d);
  // a = 0.75, t = 0.25: 0.421875 a + 0.421875 b + 0.140625 c + 0.015625 d
  const glm::vec3 quarter = curve.BezierPosition(0.25f);
  EXPECT_NEAR(quarter.x, 0.140625f * 10.f + 0.015625f * 10.f, 1e-5f);
  EXPECT_NEAR(quarter.y, (0.421875f + 0.140625f) * 4.f, 1e-5f);
  // At the middle the two control points weigh 3/8 each, so the height is 0.75 * 4 = 3.
  EXPECT_NEAR(curve.BezierPosition(0.5f).y, 3.f, 1e-5f) << "three quarters of the control height";
  // Fifty points leave 49 gaps, so point i sits at t = i / 49 and the last one falls exactly on
  // the end.
  const glm::vec3 third = curve.listPoints[17];  // t = 17/49
  EXPECT_NEAR(glm::length(third - curve.BezierPosition(17.f / 49.f)), 0.f, 1e-5f);
}

class Projectiles : public CombatTest {
 protected:
  // The damage belongs to the thrower and not to the projectile: Explose and Throw are handed this
  // unit, and its currentDamage is what enemies lose.
  Unit* Thrower(float damage) {
    auto* unit = scenes().create("Thrower")->addComponent<Unit>();
    unit->currentDamage = damage;
    unit->unitEnum = UnitEnum::Grenade;
    return unit;
  }
  ProjectileScript* Projectile(glm::vec3 at, float radius, float speed, bool withSound = false) {
    ProjectileLook look;
    look.raduisImpact = radius;
    look.speed1Unit = speed;
    look.withSound = withSound;
    mb::GameObject* go =
        MakeProjectileTemplate(look).instantiate(scenes(), at, glm::quat(1.f, 0.f, 0.f, 0.f));
    return go->getComponent<ProjectileScript>();
  }
};

TEST_F(Projectiles, AnExplosionHitsWhatReachesIntoItsRadiusOnly) {
  Unit* thrower = Thrower(30.f);
  EnemyBehaviour* inside = Enemy({2.4f, 0.f, 0.f}, 5.f);    // surface at 1.9
  EnemyBehaviour* outside = Enemy({-2.6f, 0.f, 0.f}, 5.f);  // surface at 2.1
  // Its 20 life is below the blast's 30, so this one dies while the enemy inside the radius ends
  // at 70.
  EnemyBehaviour* centre = Enemy({0.f, 0.f, 0.5f}, 5.f, 20.f);
  mb::Ref<EnemyBehaviour> killed(centre);
  ProjectileScript* blast = Projectile({0.f, 0.f, 0.f}, 2.f, 1.f);
  mb::Ref<ProjectileScript> ref(blast);
  blast->Explose(thrower, false);
  // Read before any frame runs, so the damage must be dealt inside Explose.
  EXPECT_FLOAT_EQ(inside->currentLifePoint, 70.f);
  EXPECT_FLOAT_EQ(outside->currentLifePoint, 100.f);
  frames(1);
  ASSERT_TRUE(killed) << "a dead enemy's body lies a moment before it goes";
  EXPECT_EQ(killed->current_State, EnemyBehaviour::State::DEAD) << "the blast killed the one at its centre";
  EXPECT_FALSE(ref) << "without a sound the projectile goes at once";
  // The particles must not be children of the projectile, which is already gone here.
  EXPECT_FALSE(scenes().findObjectsOfType<mb::ParticleSystem>().empty()) << "the explosion shows";
}

TEST_F(Projectiles, AProjectileWithASoundLingersHidden) {
  ProjectileScript* blast = Projectile({0.f, 0.f, 0.f}, 2.f, 1.f, /*withSound=*/true);
  mb::Ref<ProjectileScript> ref(blast);
  blast->Explose(Thrower(5.f), true);
  frames(1);
  ASSERT_TRUE(ref);
  // The model is hidden at once while the object stays alive, so the sound can play on without a
  // visible projectile.
  EXPECT_FALSE(blast->Model3D->activeSelf());
  seconds(0.55);
  EXPECT_FALSE(ref);
}

TEST_F(Projectiles, AThrowLandsAfterTheSameTimeWhateverTheDistance) {
  // 4 and 16 are held to the same time limits, so a flight time that grew with distance would fail
  // one of them.
  for (float distance : {4.f, 16.f}) {
    Unit* thrower = Thrower(10.f);
    const glm::vec3 target{distance, 0.f, 0.f};
    EnemyBehaviour* enemy = Enemy(target, 5.f);
    mb::GameObject* hand = scenes().create("Hand");
    hand->transform().setPosition({0.f, 1.f, 0.f});
    ProjectileScript* grenade = Projectile({0.f, 1.f, 0.f}, 1.f, 2.f);
    grenade->transform().setParent(&hand->transform(), true);
    mb::Ref<ProjectileScript> ref(grenade);
    grenade->Throw(target, *thrower);
    EXPECT_EQ(grenade->transform().parent(), nullptr) << "it leaves the hand";
    float highest = 0.f;
    // 27 frames are 0.45 s, just short of landing. The reference is tested again after each step
    // because that very frame may destroy the grenade.
    for (int i = 0; i < 27 && ref; ++i) {
      frames(1);
      if (ref) highest = std::max(highest, grenade->transform().position().y);
    }
    ASSERT_TRUE(ref) << "still flying at 0.45 s";
    // The throw starts at height 1 and ends at 0, so passing 3 takes a real arc and not a straight
    // line.
    EXPECT_GT(highest, 3.f) << "a high arc";
    EXPECT_FLOAT_EQ(enemy->currentLifePoint, 100.f);
    seconds(0.1);
    EXPECT_FALSE(ref) << "landed by 0.55 s";
    EXPECT_FLOAT_EQ(enemy->currentLifePoint, 90.f);
    // Clears this round's enemy so the next distance starts with an empty field.
    scenes().destroy(&enemy->gameObject());
    frames(1);
  }
}

TEST_F(Projectiles, AOneWayFollowerNeverGoesBack) {
  mb::GameObject* target = scenes().create("Target");
  mb::GameObject* camera = scenes().create("Follower");
  camera->transform().setPosition({0.f, 5.f, -5.f});
  auto* follow = camera->addComponent<FollowGameObject>();
  follow->OneWay_X = true;
  // The offset is taken here, with the target at the origin: (0, 5, -5). The follower must
  // therefore be placed before this call. With the target at (3, 0, 2) it then stands at (3, 5,
  // -3).
  follow->SetTarget(target->transform());
  target->transform().setPosition({3.f, 0.f, 2.f});
  frames(1);
  EXPECT_EQ(camera->transform().position(), glm::vec3(3.f, 5.f, -3.f));
  // The target goes back in x from 3 to 1 and on in z from 2 to 4. The follower keeps x at 3,
  // while z becomes -5 + 4 = -1.
  target->transform().setPosition({1.f, 0.f, 4.f});
  frames(1);
  EXPECT_EQ(camera->transform().position(), glm::vec3(3.f, 5.f, -1.f)) << "x stays, z follows";
  follow->StopFollow();
  target->transform().setPosition({9.f, 0.f, 9.f});
  frames(1);
  EXPECT_EQ(camera->transform().position(), glm::vec3(3.f, 5.f, -1.f));
}

TEST_F(Projectiles, TheTwoMoveFloatingSignKeepsItsTextWhenGivenNone) {
  EffectUPLook look;
  look.text = "换弹中！";
  look.textToWrite = "等级";
  look.MoveY = 1.f;
  look.MoveYBis = 2.f;
  // A first move time above zero selects the two-move play, 0.2 + 0.5 = 0.7 s in all. The waits
  // below stop at 0.25 s, just into the second rise, at 0.65 s during the fade, and at 0.77 s when
  // the sign must be gone.
  look.timeMoveY = 0.2f;
  look.timeMoveYBis = 0.5f;
  const EffectUPTemplate sign = MakeEffectUPTemplate(look);
  mb::GameObject* quiet = sign.instantiate(scenes(), {0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  mb::GameObject* named = sign.instantiate(scenes(), {5.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  mb::Ref<EffectUP> a(quiet->getComponent<EffectUP>()), b(named->getComponent<EffectUP>());
  // An empty argument leaves the authored text in place; any other is written after textToWrite
  // and a space, as in the sign given "3".
  a->PlayEffect("");
  b->PlayEffect("3");
  EXPECT_EQ(a->text[0]->text, "换弹中！");
  EXPECT_EQ(b->text[0]->text, "等级 3");
  seconds(0.25);
  EXPECT_GT(quiet->transform().position().y, 0.95f) << "the first rise is done";
  EXPECT_LT(quiet->transform().position().y, 1.4f);
  EXPECT_FLOAT_EQ(a->text[0]->color.a, 1.f);
  seconds(0.4);
  EXPECT_LT(a->text[0]->color.a, 0.9f) << "fading over the last fifth";
  seconds(0.12);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(Projectiles, TheQuickFloatingSignKeepsItsTextWhenGivenNone) {
  // The merge signs: a rank-up plays its own authored text, a star-up writes the star count.
  struct Case {
    const char* authored;
    const char* played;
    const char* shown;
  };
  // The argument wins when there is one, even over an authored text; an empty one leaves the
  // authored text showing.
  for (const Case& c : {Case{"升级！", "", "升级！"}, Case{"", "3", "3"}, Case{"升级！", "2", "2"}}) {
    SCOPED_TRACE(std::string("authored '") + c.authored + "', played '" + c.played + "'");
    EffectUPLook look;
    look.text = c.authored;
    // Guards the set-up: a default above zero would send this test through the two-move play,
    // which shows its text through other fields.
    ASSERT_EQ(look.timeMoveY, 0.f) << "the quick look";
    mb::GameObject* go =
        MakeEffectUPTemplate(look).instantiate(scenes(), {0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    mb::Ref<EffectUP> sign(go->getComponent<EffectUP>());
    sign->PlayEffect(c.played);
    EXPECT_EQ(sign->textEffect->text, c.shown);
    seconds(0.3);
    ASSERT_TRUE(sign);
    // Checked again after some frames, since a text replaced during the rise would pass the first
    // check.
    EXPECT_EQ(sign->textEffect->text, c.shown) << "while it rises";
    seconds(0.7);
    EXPECT_FALSE(sign) << "gone after its play";
  }
}

TEST_F(CombatTest, ALookAtPartTurnsLevelTowardTheTargetAFifthAtATime) {
  RecordingUnit* unit = Shooter();
  mb::GameObject* gun = scenes().create("Gun", &unit->transform());
  gun->transform().setLocalPosition({0.f, 1.f, 0.f});
  auto* look = gun->addComponent<ObjUnitScript>();
  // The part finds the unit it belongs to during this frame, through its place under the unit.
  frames(1);
  EXPECT_EQ(look->scriptCharacter.get(), unit);
  EnemyBehaviour* enemy = Enemy({4.f, 3.f, 0.f}, 5.f);  // to the right, and higher
  look->SetTarget(*enemy);
  frames(1);
  // A fifth of the 90 degree turn is 18 degrees, which gives a forward x of about 0.31.
  const glm::vec3 first = gun->transform().forward();
  EXPECT_GT(first.x, 0.2f);
  EXPECT_LT(first.x, 0.6f) << "only part of the turn in one frame";
  // Each frame closes a fifth of what is left, so after 41 frames about 0.01 degree remains. The
  // turn nears its end without a fixed duration, hence the tolerances.
  frames(40);
  const glm::vec3 settled = gun->transform().forward();
  EXPECT_NEAR(settled.x, 1.f, 1e-3f);
  EXPECT_NEAR(settled.y, 0.f, 1e-3f) << "the height difference is dropped";
}

TEST(UnitCatalogue, StarFactorsAreReadAndAFactorAtOrBelowZeroIsRefused) {
  // Must exist before the catalogue is checked, or the refusal would not be recorded.
  mb::LogCapture logs;
  UnitCatalogueRecord c;
  ASSERT_TRUE(mb::fromJson(R"({"priceUnits":[10],"units":[{"IDUnit":3,"levels":[
      {"rangeLVLUP":1.1,"fireRateLVLUP":0.8,"damageLVLUP":2.0,"powerShootBack":0.2},
      {"damageLVLUP":0}, {}]}]})",
                           c, "units.json"));
  checkUnitCatalogue(c, "units.json");
  ASSERT_EQ(c.units.size(), 1u);
  const auto& levels = c.units[0].levels;
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_FLOAT_EQ(levels[0].rangeLVLUP, 1.1f);
  EXPECT_FLOAT_EQ(levels[0].fireRateLVLUP, 0.8f);
  EXPECT_FLOAT_EQ(levels[0].damageLVLUP, 2.f);
  EXPECT_FLOAT_EQ(levels[0].powerShootBack, 0.2f);
  // A refused factor becomes 1, which leaves the damage unchanged, whereas the third level, with
  // no factor given, keeps the default of 1.5.
  EXPECT_FLOAT_EQ(levels[1].damageLVLUP, 1.f);
  EXPECT_EQ(logs.count("unit 3 has a star factor at or below 0"), 1);
  EXPECT_FLOAT_EQ(levels[2].damageLVLUP, 1.5f) << "left out: the default";
}

}  // namespace
}  // namespace combattest
