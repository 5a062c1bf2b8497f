// The hero upgrade screen on the real game scene: opened from the menu's hero button, its
// three blocks show what the hero's upgrades are worth and cost, buy with coins or, when the
// coins fall short, with a video, and the first opening ends the menu's hero-upgrade step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "data/HeroData.h"
#include "hero/BoutonUpgradeUI.h"
#include "hero/HeroPreview.h"
#include "hero/HeroUpgradeUI.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "play.h"
#include "screens/Menu_PANEL.h"
#include "screens/RoadMapInWorld.h"
#include "screens/UIController.h"
#include "screens/UiBurst.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace game_test {
namespace {

// The shipped hero, whose levels and prices the blocks show.
struct Shipped {
  // Copies of the three records, sorted by type, so that tests can compute expected prices and
  // values from the shipped data instead of repeating its numbers.
  HeroUpgradeRecord damage, bullet, reload;
};
Shipped ShippedUpgrades() {
  HeroRecord hero;
  EXPECT_TRUE(loadHero(hero));
  Shipped s;
  // Sorted by type name and not by position in the list. Whatever is neither Damage nor Bullet
  // lands in reload.
  for (const HeroUpgradeRecord& u : hero.upgradeList) (u.type == "Damage" ? s.damage : u.type == "Bullet" ? s.bullet : s.reload) = u;
  return s;
}

// Has to run before Play opens the same folder, since it prepares what the game loads at its
// start. The coins and the flag are written over the returning player's own values.
void StorePlayer(const std::filesystem::path& dir, int level, float coins, bool upgradeSeen = true) {
  mb::test::storeReturningPlayer(dir, level);
  auto store = mb::PrefStore::open(dir);
  store->setFloat("TotalCurrencyKey", coins);
  // Keep the key's spelling exactly as it is: the first test reads the same entry back after the
  // screen opens. With 0 the menu still has its hero step to play.
  store->setInt("FirstTimeUpgade", upgradeSeen ? 1 : 0);
}

// Looks the panel up in the running game, so it needs a live Play. Screen, Block and DotShown all
// go through it.
Menu_PANEL& Menu() {
  Menu_PANEL* menu = UIController::Instance->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN);
  EXPECT_NE(menu, nullptr);
  return *menu;
}
HeroUpgradeUI& Screen() {
  HeroUpgradeUI* screen = Menu().panelUpgrade.get();
  EXPECT_NE(screen, nullptr) << "the game scene builds the upgrade screen";
  return *screen;
}
BoutonUpgradeUI& Block(Hero::typeUpgrade type) { return *Screen().dicoUpgradeUI.at(type); }
// An empty reference counts as not shown, and so does an object that is active itself but sits
// under an inactive parent.
bool Shown(const mb::Ref<mb::GameObject>& go) { return go && go->activeInHierarchy(); }
bool DotShown() { return Shown(Menu().notif_UpgradeHero); }

// Two sessions run one after the other on the same folder. The inner blocks end the first before
// the second starts, so what the second sees has come through the saved preferences.
TEST(HeroUpgradePlayTest, TheFirstOpeningEndsTheHeroStepAndSilencesTheDotForTheRestOfTheScene) {
  mb::test::TempDir dir;
  StorePlayer(dir.path(), 6, 5000.f, /*upgradeSeen=*/false);
  {
    Play play(dir.path());
    json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
    ASSERT_EQ(s["tutorial"], 6) << "the hero button pulses";
    EXPECT_TRUE(s["upgradeScreen"].is_null());
    EXPECT_TRUE(DotShown()) << "every upgrade is affordable";
    ASSERT_TRUE(Menu().roadMap && Menu().roadMap->gameObject().activeSelf());

    s = play.run("click upgrade-hero\nwait 0.3\nstate\n").at(0);
    EXPECT_EQ(s["tutorial"], 7);
    EXPECT_EQ(play.pref("FirstTimeUpgade", 0), 1) << "saved at the opening";
    ASSERT_TRUE(s["upgradeScreen"].is_object());
    EXPECT_FALSE(DotShown());
    EXPECT_FALSE(Menu().roadMap->gameObject().activeSelf()) << "the top bar steps aside";
    EXPECT_EQ(s["pushAd"], false);

    s = play.run("click upgrade-close\nwait 0.3\nstate\n").at(0);
    EXPECT_TRUE(s["upgradeScreen"].is_null());
    EXPECT_TRUE(Menu().roadMap->gameObject().activeSelf());
    // A purchase re-counts the affordable upgrades: none are told for the rest of the scene.
    play.buy();
    EXPECT_FALSE(DotShown());
    // The second opening finds the step already at 7 and leaves it there.
    s = play.run("click upgrade-hero\nwait 0.3\nstate\n").at(0);
    EXPECT_EQ(s["tutorial"], 7);
    play.run("click upgrade-close\nwait 0.3\n");
  }
  {
    Play play(dir.path());
    json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
    EXPECT_NE(s["tutorial"], 6) << "the step is over for good";
    EXPECT_TRUE(DotShown()) << "a new scene tells the affordable upgrades again";
  }
}

TEST(HeroUpgradePlayTest, EachBlockShowsItsValueLevelAndPriceOrItsLastLevel) {
  const Shipped up = ShippedUpgrades();
  // Damage at its last level, the magazine affordable, the reload short of coins.
  const float coins = static_cast<float>(up.bullet.priceUpgrade.at(0));
  ASSERT_LT(coins, static_cast<float>(up.reload.priceUpgrade.at(0))) << "the shipped prices this case needs";
  struct Case {
    const char* ads;
    const char* reloadOffer;  // what the short block offers
  };
  // The same purse is shown with and without a video to offer, and only the reload block should
  // differ, because it is the one short of coins.
  for (const Case& c : {Case{"ready", "video"}, Case{"unavailable", "coins"}}) {
    SCOPED_TRACE(std::string("ads ") + c.ads);
    mb::test::TempDir dir;
    StorePlayer(dir.path(), 10, coins);
    // Stored after StorePlayer and before Play, so the game loads the damage upgrade already at
    // its last level.
    mb::PrefStore::open(dir.path())->setInt("Rifle_Key_LvlUpgradeDamage", up.damage.lvlUpgradeMAX);
    Play play(dir.path());
    // The state is taken 0.05 s after the opening, before the video offer appears at a tenth of a
    // second. The next run adds 0.2 s and so lands well after it.
    json s = play.run(std::string("ads ") + c.ads + "\nwait 2.5\nclick upgrade-hero\nwait 0.05\nstate\n").at(0);
    // This refers into s, so it may only be used until s is assigned again below.
    const json& screen = s["upgradeScreen"];
    ASSERT_TRUE(screen.is_object());
    EXPECT_EQ(screen["reload"]["offer"], "coins") << "the video comes a tenth of a second later";
    s = play.run("wait 0.2\nstate\n").at(0);
    EXPECT_EQ(s["hero"]["upgrades"], json({{"damage", up.damage.lvlUpgradeMAX}, {"bullet", 0}, {"reload", 0}}));

    BoutonUpgradeUI& damage = Block(Hero::typeUpgrade::Damage);
    EXPECT_EQ(s["upgradeScreen"]["damage"]["offer"], "maxed");
    EXPECT_TRUE(s["upgradeScreen"]["damage"]["price"].is_null());
    EXPECT_EQ(damage.currentLVL->text, "满级");
    EXPECT_FALSE(damage.currentPrice->gameObject().activeSelf());
    EXPECT_FALSE(damage.Button_LvlUP->getComponent<mb::Button>()->interactable());
    EXPECT_FALSE(damage.Button_LvlUP_Rewarded->activeSelf());
    // A level adds a fixed step to the starting value, so the last level is worth the start plus
    // lvlUpgradeMAX steps.
    const float maxDamage = up.damage.valueInitUpgrade + up.damage.valueToAddLvlUP * up.damage.lvlUpgradeMAX;
    EXPECT_EQ(damage.currentValue->text, BoutonUpgradeUI::FormatValue(maxDamage) + " 点");

    BoutonUpgradeUI& bullet = Block(Hero::typeUpgrade::Bullet);
    EXPECT_EQ(s["upgradeScreen"]["bullet"]["offer"], "coins");
    EXPECT_EQ(bullet.currentPrice->text, std::to_string(up.bullet.priceUpgrade.at(0)));
    EXPECT_EQ(bullet.currentPrice->color, BoutonUpgradeUI::kPriceAffordable);
    // The shown level is one more than the stored one: nothing bought is stored as 0 and shown as
    // 1.
    EXPECT_EQ(bullet.currentLVL->text, "等级：1");
    EXPECT_EQ(bullet.currentValue->text, BoutonUpgradeUI::FormatValue(up.bullet.valueInitUpgrade) + " 发");
    EXPECT_TRUE(bullet.Button_LvlUP->getComponent<mb::Button>()->interactable());

    BoutonUpgradeUI& reload = Block(Hero::typeUpgrade::Reload);
    EXPECT_EQ(s["upgradeScreen"]["reload"]["offer"], c.reloadOffer);
    EXPECT_EQ(reload.currentPrice->color, BoutonUpgradeUI::kPriceTooDear);
    // The two comparisons are opposites, so the video and coin buttons can be neither both shown
    // nor both hidden.
    EXPECT_EQ(Shown(reload.Button_LvlUP_Rewarded), std::string(c.reloadOffer) == "video");
    EXPECT_EQ(Shown(reload.Button_LvlUP), std::string(c.reloadOffer) == "coins") << "one button or the other";
  }
}

TEST(HeroUpgradePlayTest, APurchaseSavesAndShowsTheNewLevelARefusalShakesAndAVideoPaysTheShortfall) {
  const Shipped up = ShippedUpgrades();
  const int price = up.bullet.priceUpgrade.at(0);
  mb::test::TempDir dir;
  // The purse holds exactly one magazine level, which leaves 0 coins for the refusal and the video
  // later in the test.
  StorePlayer(dir.path(), 10, static_cast<float>(price));
  Play play(dir.path());
  // Only 0.05 s passes after the purchase, so the bump, the sparkles and the reload animation are
  // still running when they are checked.
  json s = play.run("ads unavailable\nwait 2.5\nclick upgrade-hero\nwait 0.3\nclick upgrade-bullet\nwait 0.05\nstate\n").at(0);

  // The magazine level is bought and saved with the coins, and the hero holds the bigger one.
  EXPECT_FLOAT_EQ(s["coins"].get<float>(), 0.f);
  EXPECT_FLOAT_EQ(play.prefFloat("TotalCurrencyKey", -1.f), 0.f);
  EXPECT_EQ(play.pref("Rifle_Key_LvlUpgradeBullet", 0), 1);
  // One level bought: the starting magazine plus a single step.
  const int magazine = static_cast<int>(up.bullet.valueInitUpgrade + up.bullet.valueToAddLvlUP);
  EXPECT_EQ(s["hero"]["ammo"], magazine) << "bought in the menu, the magazine is full at once";
  EXPECT_EQ(s["hero"]["upgrades"]["bullet"], 1);
  BoutonUpgradeUI& bullet = Block(Hero::typeUpgrade::Bullet);
  EXPECT_EQ(bullet.currentLVL->text, "等级：2");
  EXPECT_EQ(bullet.currentValue->text, std::to_string(magazine) + " 发");
  EXPECT_GT(bullet.currentValue->transform().localScale().x, 1.01f) << "the texts bump";
  EXPECT_GT(bullet.effectLvlUP->Alive(), 0) << "and the block sparkles";
  EXPECT_EQ(Screen().heroAnim->currentState(), "Reloading") << "the hero reloads in the picture";
  // By now the short effects must be over, with the text back at its normal scale and no particle
  // left.
  s = play.run("wait 0.7\nstate\n").at(0);
  EXPECT_FLOAT_EQ(bullet.currentValue->transform().localScale().x, 1.f);
  EXPECT_EQ(bullet.effectLvlUP->Alive(), 0);

  // No coins and no video: refused, the button shakes and the player is told.
  BoutonUpgradeUI& damage = Block(Hero::typeUpgrade::Damage);
  // Taken before the click, as the reference for both checks: away from it 0.2 s into the shake,
  // and exactly back on it a second later.
  const glm::vec3 rest = damage.Button_LvlUP->transform().localPosition();
  s = play.run("click upgrade-damage\nwait 0.2\nstate\n").at(0);
  EXPECT_EQ(s["tip"], "金币不足！");
  EXPECT_NE(damage.Button_LvlUP->transform().localPosition(), rest) << "shaking";
  EXPECT_EQ(s["hero"]["upgrades"]["damage"], 0);
  EXPECT_EQ(play.pref("Rifle_Key_LvlUpgradeDamage", 0), 0);
  play.run("wait 1\n");
  EXPECT_EQ(damage.Button_LvlUP->transform().localPosition(), rest) << "and settles where it was";

  // With a video ready the short block offers it; a watched one buys the level for nothing.
  s = play.run("ads ready\nclick upgrade-close\nwait 0.3\nclick upgrade-hero\nwait 0.3\nstate\n").at(0);
  ASSERT_EQ(s["upgradeScreen"]["damage"]["offer"], "video");
  // The video is closed after 1 s, which must leave the level at 0. The next run lets it play for
  // 5.2 s before pressing its close button, and that one counts.
  s = play.run("click upgrade-damage-video\nwait 1\nads close\nwait 0.3\nstate\n").at(0);
  EXPECT_EQ(s["hero"]["upgrades"]["damage"], 0) << "a video closed early gives nothing";
  s = play.run("click upgrade-damage-video\nwait 5.2\nclick AdClose\nwait 0.05\nstate\n").at(0);
  EXPECT_EQ(s["hero"]["upgrades"]["damage"], 1);
  EXPECT_EQ(play.pref("Rifle_Key_LvlUpgradeDamage", 0), 1);
  // The purse was already empty, so it must still read 0: the video pays the whole price and
  // nothing is taken below zero.
  EXPECT_FLOAT_EQ(s["coins"].get<float>(), 0.f);
  // The same block object as before the screen was closed and reopened, so the blocks have to
  // survive a closing.
  EXPECT_EQ(damage.currentLVL->text, "等级：2");
  EXPECT_GT(damage.effectLvlUP->Alive(), 0);
}

TEST(HeroUpgradePlayTest, TheSettingsCloseTheScreenAndThePictureDrawsOnlyWhileItShows) {
  mb::test::TempDir dir;
  StorePlayer(dir.path(), 10, 0.f);
  Play play(dir.path());
  play.run("ads unavailable\nwait 2.5\n");
  HeroPreview* preview = mb::Engine::get().scenes().findObjectOfType<HeroPreview>(true);
  ASSERT_NE(preview, nullptr);
  // The stage is switched along with the screen, so its active state tells whether the hero's
  // picture is being drawn.
  EXPECT_FALSE(preview->stage->activeSelf()) << "no camera draws the hero while the screen is closed";
  json s = play.run("click upgrade-hero\nwait 0.3\nstate\n").at(0);
  ASSERT_TRUE(s["upgradeScreen"].is_object());
  EXPECT_TRUE(preview->stage->activeSelf());
  // The settings are pressed while the upgrade screen is still open, without its own close button,
  // and must both close it and switch the stage off.
  s = play.run("click settings\nwait 0.3\nstate\n").at(0);
  EXPECT_TRUE(s["upgradeScreen"].is_null());
  EXPECT_FALSE(preview->stage->activeSelf());
}

}  // namespace
}  // namespace game_test
