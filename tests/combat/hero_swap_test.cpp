// The hero's weapon modes: what a mode change brings (model, muzzle, flash, projectile,
// damage and range), the wheel a touch on the hero opens, and the bazooka's rockets.
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "hero/HeroSetup.h"
#include "hero/HeroSwap.h"
#include "hero/HeroSwapSetup.h"
#include "hero/WeaponWheel.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/storage.h"

namespace combattest {
namespace {

using Mode = HeroSwap::Mode;

// The value at a level is `init` plus the level times `step`, so a step of 0 keeps it the same at
// every level.
HeroUpgradeRecord Upgrade(const char* type, float init, float step) {
  HeroUpgradeRecord u;
  u.type = type;
  u.lvlUpgradeMAX = 10;
  u.valueInitUpgrade = init;
  u.valueToAddLvlUP = step;
  u.priceUpgrade = {50};
  return u;
}

// Adds a main camera, so that places in the world can be turned into the screen points a touch
// reports, and a hero that is ready to fight.
class HeroSwapTest : public CombatTest {
 protected:
  void SetUp() override {
    // Runs first because it defines the layers that Enemy() puts its objects on.
    CombatTest::SetUp();
    mb::GameObject* cam = scenes().create("Main Camera");
    camera = cam->addComponent<mb::Camera>();
    cam->transform().setPosition({0.f, 6.f, -8.f});
    cam->transform().lookAt({0.f, 1.f, 4.f});
  }

  // The rifle mode's damage of 10 differs from the hero's own 12, so a test can tell a mode's
  // value from the fallback.
  static HeroRecord Record() {
    HeroRecord r;
    r.rangeInit = 14.f;
    r.damageInit = 12.f;
    r.modes = {{"Rifle", 10.f, 14.f}, {"Gun", 8.f, 12.f}, {"Bazooka", 20.f, 9.f}};
    r.upgradeList = {Upgrade("Damage", 10.f, 5.f), Upgrade("Bullet", 30.f, 0.f), Upgrade("Reload", 1.f, 0.f)};
    return r;
  }
  // Saved upgrade levels have to be in PlayerPrefs before this call, as the hero takes them up
  // while it is being made.
  HeroSwap* MakeHero(const HeroRecord& r = Record()) {
    HeroSwap* hero = CreateHeroSwap(scenes(), nullptr, r);
    frames(1);
    hero->ReadyToFight();
    return hero;
  }
  glm::vec2 screenOf(glm::vec3 world) const {
    const glm::vec3 s = camera->worldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Aims one unit above the hero's origin, so that the touch falls on the body rather than at its
  // feet.
  glm::vec2 OnHero(const HeroSwap* hero) const {
    return screenOf(hero->transform().position() + glm::vec3(0, 1, 0));
  }
  glm::vec2 Elsewhere() const { return screenOf({4.f, 0.f, 8.f}); }
  static float Ammo(HeroSwap* hero) {
    return hero->GetUpgrade(Hero::typeUpgrade::Bullet)->currentValueUpgrade;
  }

  // Belongs to the scene's camera object; the fixture only points to it.
  mb::Camera* camera = nullptr;
};

TEST_F(HeroSwapTest, ChoosingTheModeInHandRaisesNothingAndANewOneRaisesItOnce) {
  HeroSwap* hero = MakeHero();
  std::vector<Mode> raised;
  hero->OnModeChanged.add([&raised](Mode m) { raised.push_back(m); });
  const float damage = hero->currentDamage;
  hero->SwitchToRifle();
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(hero->CurrentMode(), Mode::Rifle);
  // Choosing the mode in hand must not work the damage out again on top of itself.
  EXPECT_EQ(hero->currentDamage, damage);
  hero->SwitchToBazooka();
  hero->SwitchToBazooka();
  EXPECT_EQ(raised, std::vector<Mode>{Mode::Bazooka});
  EXPECT_EQ(hero->CurrentMode(), Mode::Bazooka);
}

TEST_F(HeroSwapTest, EachModePutsItsOwnSetFirstWithItsDamageAndRange) {
  // Damage level 2: 10 + 2 x 5 = 20 over a level-0 value of 10 doubles every mode's damage.
  mb::PlayerPrefs::SetInt("Rifle_Key_LvlUpgradeDamage", 2);
  HeroSwap* hero = MakeHero();
  struct Case {
    Mode mode;
    // A pointer to member lets the table name a weapon set without a hero at hand; it is applied
    // to the hero inside the loop.
    HeroSwap::WeaponSet HeroSwap::*set;
    float damage, range;
    bool fake;
  };
  // The hero starts with the rifle, so the rifle comes last and every row is a real change of
  // mode. Doubling gives 8 to 16, 20 to 40 and 10 to 20, while the ranges stay as recorded.
  const Case cases[] = {{Mode::Gun, &HeroSwap::gun, 16.f, 12.f, true},
                        {Mode::Bazooka, &HeroSwap::bazooka, 40.f, 9.f, false},
                        {Mode::Rifle, &HeroSwap::rifle, 20.f, 14.f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(HeroSwap::ModeName(c.mode));
    hero->CurrentMode(c.mode);
    const HeroSwap::WeaponSet& set = hero->*c.set;
    EXPECT_EQ(hero->model3D.at(0).get(), set.model.get());
    EXPECT_EQ(hero->pivotShoot.at(0).get(), set.muzzle.get());
    EXPECT_EQ(hero->gunFireEffect.at(0).get(), set.effect.get());
    EXPECT_EQ(hero->anim.at(0).get(), set.animator.get());
    EXPECT_TRUE(hero->projectile.valid());
    EXPECT_EQ(hero->fakeShoot, c.fake);
    EXPECT_FLOAT_EQ(hero->currentDamage, c.damage);
    EXPECT_FLOAT_EQ(hero->currentRange, c.range);
    for (const HeroSwap::WeaponSet* other : {&hero->rifle, &hero->gun, &hero->bazooka})
      EXPECT_EQ(other->model->activeSelf(), other == &set) << other->model->name();
    EXPECT_TRUE(set.animator->getBool("Aim")) << "ready again after the change";
  }
}

TEST_F(HeroSwapTest, AModesDamageAndRangeReachTheShots) {
  HeroSwap* hero = MakeHero();
  EnemyBehaviour* near = Enemy({0.f, 0.f, 6.f}, 6.f, 1000.f);
  // Fires a single shot by hand. The life left follows the weapon in hand: 1000 - 10 = 990, then
  // 982 with the gun, then 972 with the rifle again.
  hero->CheckEnemies(false);
  EXPECT_FLOAT_EQ(near->currentLifePoint, 990.f) << "the rifle's 10";
  hero->SwitchToGun();
  hero->CheckEnemies(false);
  EXPECT_FLOAT_EQ(near->currentLifePoint, 982.f) << "the gun's 8";

  // At 11.5 m the rifle reaches and the bazooka (9 m) does not: its tap fires nothing.
  near->transform().setPosition({0.f, 0.f, 11.5f});
  hero->SwitchToRifle();
  hero->CheckEnemies(false);
  EXPECT_FLOAT_EQ(near->currentLifePoint, 972.f);
  hero->SwitchToBazooka();
  // Read after the switch, so the comparison covers the tap alone.
  const float ammo = Ammo(hero);
  hero->CheckEnemies(false);
  EXPECT_FLOAT_EQ(near->currentLifePoint, 972.f);
  EXPECT_EQ(Ammo(hero), ammo);
  EXPECT_EQ(hero->rocketsLaunched, 0);
}

TEST_F(HeroSwapTest, ABazookaShotHitsAtOnceAndEachMuzzleLaunchesARocketThatBurstsForTheHero) {
  HeroSwap* hero = MakeHero();
  EnemyBehaviour* target = Enemy({0.f, 0.f, 6.f}, 6.f, 1000.f);
  // Beside the target's landing point but out of the direct shot's choice (farther from the base).
  EnemyBehaviour* beside = Enemy({1.2f, 0.f, 7.f}, 9.f, 1000.f);
  hero->SwitchToBazooka();
  // A second muzzle next to the weapon's own, so one shot sends two rockets while its direct hit
  // still counts once.
  mb::GameObject* second = scenes().create("SecondMuzzle", &hero->transform());
  second->transform().setLocalPosition({0.3f, 1.6f, 0.5f});
  hero->pivotShoot.emplace_back(&second->transform());

  hero->CheckEnemies(false);
  EXPECT_FLOAT_EQ(target->currentLifePoint, 980.f) << "the direct hit lands at once";
  EXPECT_FLOAT_EQ(beside->currentLifePoint, 1000.f);
  EXPECT_EQ(hero->rocketsLaunched, 2);
  int flying = 0;
  for (ProjectileScript* p : scenes().findObjectsOfType<ProjectileScript>())
    if (p->enabled()) ++flying;
  EXPECT_EQ(flying, 2);

  // 6 m at 0.06 s a metre: both land within half a second, each bursting with the hero's 20.
  seconds(0.5);
  // After the direct hit, two bursts of 20 take the target from 980 to 940. The neighbour had no
  // direct hit and loses just the two bursts.
  EXPECT_FLOAT_EQ(target->currentLifePoint, 940.f);
  EXPECT_FLOAT_EQ(beside->currentLifePoint, 960.f);

  // A rocket bursts with the damage it was fired with, even when the rifle is back in hand
  // before it lands.
  hero->CheckEnemies(false);
  EXPECT_FLOAT_EQ(target->currentLifePoint, 920.f);
  hero->SwitchToRifle();
  seconds(0.5);
  // Two bursts of 20 from 920 give 880; with the rifle's 10 they would have left 900.
  EXPECT_FLOAT_EQ(target->currentLifePoint, 880.f);
  EXPECT_FLOAT_EQ(beside->currentLifePoint, 920.f);

  // The rifle launches nothing; its round lands at once.
  hero->CheckEnemies(false);
  seconds(0.5);
  // The count runs on over the hero's life: two shots of two rockets, and none added by the rifle.
  EXPECT_EQ(hero->rocketsLaunched, 4);
  EXPECT_FLOAT_EQ(target->currentLifePoint, 870.f);
}

TEST_F(HeroSwapTest, ATouchOnTheHeroOpensTheWheelAndTheFlagFlipsOnlyWhenTheTweenEnds) {
  HeroSwap* hero = MakeHero();
  mb::GameObject* wheel = hero->weaponWheel.get();
  ASSERT_TRUE(wheel);
  EXPECT_FALSE(wheel->activeSelf()) << "closed at the start";

  // The result tells whether the touch was on the hero. A touch elsewhere returns false even
  // though it closes the wheel.
  EXPECT_TRUE(hero->HandleClick(OnHero(hero)));
  EXPECT_TRUE(wheel->activeSelf());
  // The checks at 0.4 s and 0.55 s bracket the end of the tween, so changing its length means
  // changing these waits too.
  seconds(0.4);
  EXPECT_FALSE(hero->isWeaponWheelOpen) << "still opening";
  seconds(0.15);
  EXPECT_TRUE(hero->isWeaponWheelOpen);
  EXPECT_NEAR(wheel->transform().localScale().x, 1.f, 1e-4f);

  // Again on the hero: it stays open; no new tween flips it back.
  EXPECT_TRUE(hero->HandleClick(OnHero(hero)));
  // Longer than a whole tween, so one started by the second touch would have finished and shown
  // itself.
  seconds(0.6);
  EXPECT_TRUE(hero->isWeaponWheelOpen);
  EXPECT_NEAR(wheel->transform().localScale().x, 1.f, 1e-4f);

  // Elsewhere: it closes, the flag still set until the close tween ends.
  EXPECT_FALSE(hero->HandleClick(Elsewhere()));
  seconds(0.4);
  EXPECT_TRUE(hero->isWeaponWheelOpen) << "still closing";
  seconds(0.15);
  EXPECT_FALSE(hero->isWeaponWheelOpen);
  EXPECT_FALSE(wheel->activeSelf());
}

TEST_F(HeroSwapTest, TouchesDuringATweenEndWhereTheLastTouchSends) {
  // A second touch while the wheel moves: each sequence ends where its last touch points,
  // with the flag matching what the player sees.
  struct Case {
    const char* name;
    // The gap is shorter than the tween, so every touch after the first finds the wheel still
    // moving.
    std::vector<bool> touchesOnHero;  // 0.2 s apart
    bool open;
  };
  const Case cases[] = {{"hero twice", {true, true}, true},
                        {"hero then elsewhere", {true, false}, false},
                        {"hero, elsewhere, hero", {true, false, true}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeroSwap* hero = MakeHero();
    for (bool onHero : c.touchesOnHero) {
      hero->HandleClick(onHero ? OnHero(hero) : Elsewhere());
      seconds(0.2);
    }
    seconds(0.6);
    EXPECT_EQ(hero->isWeaponWheelOpen, c.open);
    EXPECT_EQ(hero->weaponWheel->activeSelf(), c.open);
    EXPECT_NEAR(hero->weaponWheel->transform().localScale().x, c.open ? 1.f : 0.f, 1e-4f);
    // Each case has its own hero, removed here so that its wheel and tweens do not reach into the
    // next one.
    scenes().destroy(&hero->gameObject());
    frames(1);
  }
}

TEST_F(HeroSwapTest, AModeChangeClosesTheWheelAndLightsItsButton) {
  HeroSwap* hero = MakeHero();
  hero->HandleClick(OnHero(hero));
  seconds(0.6);
  ASSERT_TRUE(hero->isWeaponWheelOpen);
  auto* look = hero->weaponWheel->getComponent<WeaponWheel>();
  ASSERT_TRUE(look);
  // Rings and discs are indexed by mode: 0 is the rifle, 2 the bazooka.
  EXPECT_TRUE(look->rings[0]->gameObject().activeSelf()) << "the rifle in hand at the start";
  EXPECT_FALSE(look->rings[2]->gameObject().activeSelf());
  // Taken from the bazooka's disc while the rifle is in hand; after the change the rifle's disc
  // must show this same colour.
  const glm::vec4 unlit = look->discs[2]->color;

  hero->SwitchToBazooka();
  frames(1);
  EXPECT_FALSE(look->rings[0]->gameObject().activeSelf());
  EXPECT_TRUE(look->rings[2]->gameObject().activeSelf());
  EXPECT_NE(look->discs[2]->color, unlit);
  EXPECT_EQ(look->discs[0]->color, unlit);
  EXPECT_TRUE(hero->isWeaponWheelOpen) << "closing";
  seconds(0.6);
  EXPECT_FALSE(hero->isWeaponWheelOpen);
}

TEST_F(HeroSwapTest, AnUnknownModeNameIsLoggedAndTheOthersKeepTheirStats) {
  HeroRecord r = Record();
  // The rifle is missing from this list, so its stats have to come from the hero's record: 12 and
  // 14, not the 10 that Record() gives the mode.
  r.modes = {{"Laser", 99.f, 99.f}, {"Bazooka", 20.f, 9.f}};
  mb::LogCapture logs;
  const auto stats = HeroModeStats(r);
  EXPECT_TRUE(logs.contains("Unknown hero mode \"Laser\" is left out"));
  EXPECT_FLOAT_EQ(stats[0].damageInit, 12.f) << "the rifle falls back on the hero's own damage";
  EXPECT_FLOAT_EQ(stats[0].rangeInit, 14.f);
  EXPECT_FLOAT_EQ(stats[2].damageInit, 20.f);
  EXPECT_FLOAT_EQ(stats[2].rangeInit, 9.f);
}

}  // namespace
}  // namespace combattest
