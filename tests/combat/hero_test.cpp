/*
 * Drives a Hero through a running test scene and checks its magazine, reload countdown, upgrade
 * purchases, saved levels and upgrade screen. The cases fill a HeroRecord, turn it into a live
 * hero, act on it through calls such as CheckEnemies, Reload or TryLevelUpUpgrade, then step
 * frames and read labels, enemy life or the coin balance. Saved levels live in PlayerPrefs under
 * keys that join the hero type and the upgrade type, so a test that wants a bought level must
 * store it before the hero is made. The balance sits in a CurrencyManager placed in the same
 * scene, which purchases charge.
 */
#include <string>

#include "combat_fixture.h"
#include "economy/CurrencyManager.h"
#include "hero/Hero.h"
#include "hero/BoutonUpgradeUI.h"
#include "hero/HeroSetup.h"
#include "hero/HeroUpgradeUI.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace combattest {
namespace {

// Prices are indexed by the level already held: {50, 100} charges 50 to leave level 0 and 100 to
// leave level 1. The value at level n is init + n * step, so a reload of 2 with a step of -0.2 is
// 1.8 at level 1 and 1.4 at level 3.
HeroUpgradeRecord Upgrade(const char* type, int max, float init, float step, std::vector<int> prices) {
  HeroUpgradeRecord u;
  u.type = type;
  u.lvlUpgradeMAX = max;
  u.valueInitUpgrade = init;
  u.valueToAddLvlUP = step;
  u.priceUpgrade = std::move(prices);
  return u;
}

class HeroTest : public CombatTest {
 protected:
  // The expected numbers below come from this record: 5 damage a shot, 12 bullets and a 2 s reload
  // at level 0. Reload stays last in the list because one test removes it with pop_back.
  HeroRecord Record(const char* type = "Rifle") {
    HeroRecord r;
    r.typeHero = type;
    r.rangeInit = 10.f;
    r.damageInit = 5.f;
    r.upgradeList = {Upgrade("Damage", 5, 5.f, 2.f, {50, 100}), Upgrade("Bullet", 5, 12.f, 2.f, {50, 100}),
                     Upgrade("Reload", 5, 2.f, -0.2f, {50, 100})};
    return r;
  }
  // The frame lets the hero's start-up run, which fills the labels and upgrades the tests read
  // next. A test that must attach something first, such as the upgrade screen, calls CreateHero
  // itself and steps the frame afterwards.
  Hero* MakeHero(const HeroRecord& r) {
    Hero* hero = CreateHero(scenes(), nullptr, r);
    frames(1);
    return hero;
  }
  CurrencyManager* Coins(float balance) {
    auto* coins = scenes().create("Currency")->addComponent<CurrencyManager>();
    coins->totalCurrency = balance;
    return coins;
  }
  // Counts just the signs parented directly to this hero, so floating signs elsewhere in the scene
  // don't disturb the result.
  int HintsShown(Hero* hero) {
    int n = 0;
    for (EffectUP* e : scenes().findObjectsOfType<EffectUP>())
      if (e->transform().parent() == &hero->transform()) ++n;
    return n;
  }
};

TEST_F(HeroTest, TheMagazineEmptiesThenReloadsOverItsTime) {
  Hero* hero = MakeHero(Record());
  EXPECT_EQ(Hero::instance.get(), hero);
  EXPECT_EQ(hero->countBulletTEXT->text, "12/12");
  EXPECT_EQ(hero->infoBullet->transform().localScale(), glm::vec3(0.f)) << "hidden until the fight";
  hero->ReadyToFight();
  seconds(0.25);
  EXPECT_NEAR(hero->infoBullet->transform().localScale().x, 1.f, 1e-3f);

  // No enemy in range: a tap fires nothing and costs nothing.
  hero->CheckEnemies(false);
  EXPECT_EQ(hero->countBulletTEXT->text, "12/12");

  // A full magazine takes 12 * 5 = 60 life, so an enemy with 1000 outlives the whole test and each
  // shot has a target.
  EnemyBehaviour* enemy = Enemy({0.f, 0.f, 6.f}, 6.f, 1000.f);
  for (int tap = 1; tap <= 12; ++tap) {
    hero->CheckEnemies(false);
    frames(1);
    // Seven shots out of twelve leave five. The label is sampled midway to show that it follows
    // each shot and not just the empty and full states.
    if (tap == 7) {
      EXPECT_EQ(hero->countBulletTEXT->text, "5/12");
    }
  }
  EXPECT_FLOAT_EQ(enemy->currentLifePoint, 1000.f - 12 * 5.f);
  EXPECT_TRUE(hero->reLoading) << "the twelfth shot starts the reload";
  EXPECT_FALSE(hero->countBulletOBJ->activeSelf());
  EXPECT_TRUE(hero->ReloadOBJ->activeSelf());

  // A tap while reloading: the empty-magazine sign, no shot.
  EXPECT_EQ(HintsShown(hero), 0);
  hero->CheckEnemies(false);
  EXPECT_EQ(HintsShown(hero), 1);
  EXPECT_FLOAT_EQ(enemy->currentLifePoint, 940.f);
  // Taps are counted whether or not they fire: 1 with nobody in range, 12 shots and 1 during the
  // reload.
  EXPECT_EQ(hero->tapsReceived, 14);

  // The two waits straddle the 2 s reload: at 1.0 s it must still run, at 2.05 s it must be over.
  seconds(1.0);
  EXPECT_EQ(hero->ReloadTEXT->text.back(), 's');
  EXPECT_TRUE(hero->reLoading);
  seconds(1.05);
  EXPECT_FALSE(hero->reLoading);
  EXPECT_TRUE(hero->canShoot);
  EXPECT_EQ(hero->countBulletTEXT->text, "12/12");
  EXPECT_TRUE(hero->countBulletOBJ->activeSelf());
  EXPECT_FALSE(hero->ReloadOBJ->activeSelf());
  hero->CheckEnemies(false);
  EXPECT_FLOAT_EQ(enemy->currentLifePoint, 935.f);
}

// Both levels are stored before MakeHero because the hero reads them while it is being set up.
TEST_F(HeroTest, TheReloadCountdownStartsAtTheBoughtLevelsTime) {
  mb::PlayerPrefs::SetInt("Rifle_Key_LvlUpgradeReload", 3);
  mb::PlayerPrefs::SetInt("Rifle_Key_LvlUpgradeBullet", 99);  // clamped to the last level
  Hero* hero = MakeHero(Record());
  EXPECT_EQ(hero->GetUpgrade(Hero::typeUpgrade::Bullet)->lvlUpgrade, 5);
  // Level 5 gives 12 + 5 * 2 = 22 bullets, so the clamped level also drives the magazine size.
  EXPECT_EQ(hero->countBulletTEXT->text, "22/22");
  hero->Reload();
  // Read before any frame runs, so the label must be written by Reload itself: 2 - 3 * 0.2 = 1.4.
  // The waits below then end at 1.35 s and 1.45 s, on either side of it.
  EXPECT_EQ(hero->ReloadTEXT->text, "1.4 s");
  seconds(1.35);
  EXPECT_TRUE(hero->reLoading);
  seconds(0.1);
  EXPECT_FALSE(hero->reLoading);
}

TEST_F(HeroTest, TheReloadCountdownShowsTheSecondsLeft) {
  Hero* hero = MakeHero(Record());  // a 2 s reload
  hero->Reload();
  int done = 0;
  // Points away from the tenths where the shown value rounds the other way.
  for (const int frame : {19, 31, 58, 79, 95, 112}) {
    // The list holds frame numbers counted from the start of the reload, so just the difference is
    // stepped: 19, then 12, then 27.
    frames(frame - done);
    done = frame;
    // Frame 58 is about 0.97 s in, leaving about 1.03 s, shown as a value near 1.0. The tolerance
    // below is half a tenth for rounding plus one frame.
    const double elapsed = frame / 60.0;
    ASSERT_TRUE(hero->reLoading);
    const std::string shown = hero->ReloadTEXT->text;
    // One digit and " s" make three characters. Stopping here on a shorter label also keeps size()
    // - 2 from wrapping around in the substr below.
    ASSERT_GE(shown.size(), 3u);
    ASSERT_EQ(shown.substr(shown.size() - 2), " s");
    // One frame of slack either way for when the countdown starts.
    EXPECT_NEAR(std::stod(shown), 2.0 - elapsed, 0.05 + 1.0 / 60.0) << shown << " after " << elapsed << " s";
  }
}

TEST_F(HeroTest, BuyingUpgradesChargesTheNextPriceAndSavesTheLevel) {
  CurrencyManager* coins = Coins(160.f);
  Hero* hero = MakeHero(Record());
  hero->CheckEnemies(false);  // a shot would need an enemy: nothing changes
  struct Case {
    Hero::typeUpgrade type;
    const char* key;
    float balanceAfter;
    float valueAfter;
  };
  // The rows run in order on one balance: 160 - 50 = 110, then 60, then 10. Reordering them or
  // changing a first price shifts every later balanceAfter.
  const Case cases[] = {
      {Hero::typeUpgrade::Damage, "Rifle_Key_LvlUpgradeDamage", 110.f, 7.f},
      {Hero::typeUpgrade::Bullet, "Rifle_Key_LvlUpgradeBullet", 60.f, 14.f},
      {Hero::typeUpgrade::Reload, "Rifle_Key_LvlUpgradeReload", 10.f, 1.8f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(hero->TryLevelUpUpgrade(c.type, false)) << c.key;
    EXPECT_EQ(mb::PlayerPrefs::GetInt(c.key, 0), 1) << c.key;
    EXPECT_FLOAT_EQ(coins->totalCurrency, c.balanceAfter) << c.key;
    // Compared with a tolerance because 2 - 0.2 isn't exact in float.
    EXPECT_NEAR(hero->GetUpgrade(c.type)->currentMAXUpgrade, c.valueAfter, 1e-5f) << c.key;
  }
  EXPECT_EQ(hero->countBulletTEXT->text, "14/14") << "a bigger magazine, refilled at once";
  // Level 1 now costs 100: refused, nothing changes.
  EXPECT_FALSE(hero->TryLevelUpUpgrade(Hero::typeUpgrade::Damage, false));
  EXPECT_EQ(mb::PlayerPrefs::GetInt("Rifle_Key_LvlUpgradeDamage", 0), 1);
  EXPECT_FLOAT_EQ(coins->totalCurrency, 10.f);
  // A level granted for a watched advertisement is free when the player cannot pay.
  EXPECT_TRUE(hero->TryLevelUpUpgrade(Hero::typeUpgrade::Damage, true));
  EXPECT_EQ(mb::PlayerPrefs::GetInt("Rifle_Key_LvlUpgradeDamage", 0), 2);
  EXPECT_FLOAT_EQ(coins->totalCurrency, 10.f);
}

TEST_F(HeroTest, HeroesOfDifferentTypesKeepTheirOwnLevels) {
  Coins(1000.f);
  Hero* rifle = MakeHero(Record("Rifle"));
  ASSERT_TRUE(rifle->TryLevelUpUpgrade(Hero::typeUpgrade::Bullet, false));
  Hero* electric = MakeHero(Record("Electric"));
  EXPECT_EQ(electric->GetUpgrade(Hero::typeUpgrade::Bullet)->lvlUpgrade, 0);
  // The default of -1 tells a key that was never written from a saved level 0, so making a hero
  // must not store anything by itself.
  EXPECT_EQ(mb::PlayerPrefs::GetInt("Electric_Key_LvlUpgradeBullet", -1), -1);
  EXPECT_EQ(mb::PlayerPrefs::GetInt("Rifle_Key_LvlUpgradeBullet", 0), 1);
}

TEST_F(HeroTest, AnUpgradeCountsAsAvailableWhenItsNextPriceIsAffordable) {
  CurrencyManager* coins = Coins(60.f);
  HeroRecord r = Record();
  // A single upgrade with two levels makes the count either 0 or 1, and two level-ups reach the
  // cap.
  r.upgradeList = {Upgrade("Bullet", 2, 12.f, 2.f, {50, 100})};
  Hero* hero = MakeHero(r);
  EXPECT_EQ(hero->CountUpgradeAvailable(), 1) << "level 0 costs 50";
  // The balance is set again around each level-up, so the counts depend on the next price alone
  // and not on what the level-up charged.
  coins->totalCurrency = 200.f;
  hero->LevelUPUpgrade(Hero::typeUpgrade::Bullet);
  coins->totalCurrency = 60.f;
  EXPECT_EQ(hero->CountUpgradeAvailable(), 0) << "level 1 costs 100";
  // With this much money a lack of coins can't explain the 0 below; the level cap must.
  coins->totalCurrency = 1e6f;
  hero->LevelUPUpgrade(Hero::typeUpgrade::Bullet);
  EXPECT_EQ(hero->CountUpgradeAvailable(), 0) << "at the last level, never";
  EXPECT_FALSE(hero->TryLevelUpUpgrade(Hero::typeUpgrade::Bullet, false));

  // Once the upgrade screen has been opened in this scene it shows no count.
  HeroRecord fresh = Record("Test");
  // A hero type without saved levels starts at level 0 in all three upgrades, each costing 50, so
  // all three count as affordable.
  Hero* other = MakeHero(fresh);
  EXPECT_EQ(other->CountUpgradeAvailable(), 3);
  auto* screen = scenes().create("UpgradeScreen")->addComponent<HeroUpgradeUI>();
  other->Upgrade_UIPanel = screen;
  screen->alreadyOpen = true;
  EXPECT_EQ(other->CountUpgradeAvailable(), 0);
}

TEST_F(HeroTest, ASecondRecordOfTheSameUpgradeIsLoggedAndIgnored) {
  HeroRecord r = Record();
  // The duplicate's 99 bullets would show as 99/99 if it replaced or outlived the first record.
  r.upgradeList.push_back(Upgrade("Bullet", 5, 99.f, 1.f, {1}));
  Hero* hero = MakeHero(r);
  EXPECT_TRUE(logs.contains("Already contain this Upgrade : Bullet"));
  EXPECT_EQ(hero->countBulletTEXT->text, "12/12");
}

TEST_F(HeroTest, TheHeroFiresByItselfOnlyWhileTheAutoFireBonusRuns) {
  Hero* hero = MakeHero(Record());
  EnemyBehaviour* enemy = Enemy({0.f, 0.f, 6.f}, 6.f, 1000.f);
  seconds(1.0);
  EXPECT_FLOAT_EQ(enemy->currentLifePoint, 1000.f);
  // The hook is static, so it answers for the class and not for this hero alone. It is set after a
  // first quiet second, which gives the comparison without the bonus.
  CharacterBehaviour::autoHeroBonusActive = [] { return true; };
  seconds(1.0);
  // A shot every quarter second makes about four in the second; asking for three leaves room for
  // when the first one falls.
  EXPECT_LE(enemy->currentLifePoint, 1000.f - 3 * 5.f) << "about every quarter second";
  EXPECT_EQ(hero->tapsReceived, 0);
}

TEST_F(HeroTest, TheUpgradeScreenKeepsOneBlockPerUpgradeAndSaysWhenItWasNeverGivenAny) {
  auto* screen = scenes().create("UpgradeScreen")->addComponent<HeroUpgradeUI>();
  screen->CheckAvailable();
  EXPECT_TRUE(logs.contains("Forgot Init Upgrade UI"));
  // Registers the block in the screen's list, which the hero's start-up later walks. The level
  // label is needed because the screen writes into it.
  auto block = [&](Hero::typeUpgrade type) {
    auto* b = scenes().create("Block")->addComponent<BoutonUpgradeUI>();
    b->type = type;
    b->currentLVL = scenes().create("Level")->addComponent<mb::Text>();
    screen->listUpgradeBouton.push_back(b);
    return b;
  };
  BoutonUpgradeUI* first = block(Hero::typeUpgrade::Bullet);
  BoutonUpgradeUI* second = block(Hero::typeUpgrade::Bullet);
  BoutonUpgradeUI* reload = block(Hero::typeUpgrade::Reload);
  HeroRecord r = Record();
  r.upgradeList.pop_back();  // a hero without the reload upgrade
  Hero* hero = CreateHero(scenes(), nullptr, r);
  // Must be set before the first frame, when the hero hands its upgrades to the screen.
  hero->Upgrade_UIPanel = screen;
  frames(1);
  // Three blocks leave one entry: the second Bullet block is a duplicate and the hero has no
  // Reload. Damage has an upgrade but no block, so it adds nothing.
  ASSERT_EQ(screen->dicoUpgradeUI.size(), 1u);
  EXPECT_EQ(screen->dicoUpgradeUI.at(Hero::typeUpgrade::Bullet).get(), first);
  EXPECT_EQ(first->lvlMax, 5);
  // The shown level counts from 1, so a stored level 0 reads as 1.
  EXPECT_EQ(first->currentLVL->text, "等级：1");
  EXPECT_EQ(second->heroScript.get(), nullptr) << "the second block of a kind is left out";
  EXPECT_EQ(reload->heroScript.get(), nullptr) << "as is one the hero has no upgrade for";
}

TEST(HeroUpgradeBlockTest, ValuesReadAsAPlayerWritesThem) {
  struct Case {
    float value;
    const char* text;
  };
  // At most two decimals, with trailing zeros dropped. 2.4 - 8 * 0.2 carries float error and must
  // still read 0.8, and -0.001 rounds to zero without keeping its minus sign.
  for (const Case& c : {Case{12.f, "12"}, Case{2.4f, "2.4"}, Case{2.4f - 8 * 0.2f, "0.8"}, Case{1.25f, "1.25"},
                        Case{0.f, "0"}, Case{-0.001f, "0"}, Case{1.f / 3.f, "0.33"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BoutonUpgradeUI::FormatValue(c.value), c.text);
  }
}

}  // namespace
}  // namespace combattest
