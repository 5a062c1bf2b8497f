// The shop on the real game scene: what a first run writes, the paid draw with its highlight,
// previews of locked hats, damaged selection files, a draw refused when nothing is left, a
// choice kept from one run to the next, and the army wearing the choice in the menu and the
// fight.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "combat/SoldierModel.h"
#include "economy/CurrencyManager.h"
#include "game/play.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "screens/UIController.h"
#include "shop/EquipedItemsDisplayer.h"
#include "shop/ItemCategory.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/ShopTab.h"
#include "shop/SpawnableDisplayer.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using game_test::json;
using game_test::Play;

// The shipped catalogue's hats in grid order (no_hat first, the mystery hats last).
const std::vector<std::string> kHats{"no_hat",        "beret",      "top_hat",       "cowboy_hat",
                                     "party_hat",     "crown",      "viking_helmet", "chef_hat",
                                     "wizard_hat",    "pirate_hat", "straw_hat",     "santa_hat",
                                     "propeller_cap", "halo",       "traffic_cone",  "samurai_kabuto"};
constexpr int kTotalItems = 28;  // 16 hats, 4 animations, 8 colours
constexpr int kOwnedAtFirst = 3;

// A returning player at level 6 with `coins`, owning `owned` (item names) beside the defaults.
void Prepare(const std::filesystem::path& dir, const std::vector<std::string>& owned, float coins = 50000.f) {
  mb::test::storeReturningPlayer(dir, 6);
  auto store = mb::PrefStore::open(dir);
  store->setFloat(CurrencyManager::Key_TotalCurrency, coins);
  for (const std::string& name : owned) store->setInt("SHOP_" + name, 1);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Record(int category, const std::string& id) {
  return "{\"ShopCategoryItem\":" + std::to_string(category) + ",\"SavedItemID\":\"" + id + "\"}";
}

ShopManager& Shop(Play& play) {
  ShopManager* shop = play.session().engine().scenes().findObjectOfType<ShopManager>(true);
  EXPECT_NE(shop, nullptr);
  return *shop;
}

// The wearers on screen (the army and the hero; the shop's stand only while the shop shows).
std::vector<EquipedItemsDisplayer*> Wearers(Play& play) {
  return play.session().engine().scenes().findObjectsOfType<EquipedItemsDisplayer>();
}

// Every hat anchor of the wearers shows `hat` (empty: none), with one model under it at most.
void ExpectHats(Play& play, const std::string& hat, size_t leastWearers) {
  const std::vector<EquipedItemsDisplayer*> wearers = Wearers(play);
  EXPECT_GE(wearers.size(), leastWearers);
  for (EquipedItemsDisplayer* w : wearers) {
    ASSERT_EQ(w->_spawnableDisplayers.size(), 1u) << w->gameObject().name();
    const SpawnableDisplayer* anchor = w->_spawnableDisplayers[0].get();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->ShownHat(), hat) << w->gameObject().name();
    EXPECT_EQ(anchor->transform().childCount(), hat.empty() ? 0 : 1) << w->gameObject().name();
  }
}

// Every body part's uniform shows `color` (nullopt: the colour of the soldier's own kind).
void ExpectUniforms(Play& play, std::optional<glm::vec3> color, size_t leastWearers) {
  const std::vector<EquipedItemsDisplayer*> wearers = Wearers(play);
  EXPECT_GE(wearers.size(), leastWearers);
  for (EquipedItemsDisplayer* w : wearers) {
    ASSERT_FALSE(w->_bodyParts.empty());
    for (const auto& part : w->_bodyParts) {
      ASSERT_TRUE(part);
      const glm::vec4 tint = part->tint(SoldierModel::Uniform);
      const glm::vec3 shown = glm::vec3(tint) * glm::vec3(part->material(SoldierModel::Uniform)->color);
      const glm::vec3 expected = color.value_or(glm::vec3(part->material(SoldierModel::Uniform)->color));
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], expected[c], 1e-4f) << w->gameObject().name();
    }
  }
}

class ShopPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

TEST_F(ShopPlayTest, AFirstRunSelectsEachDefaultWritesTheThreeFilesAndDressesTheArmyInIt) {
  mb::test::storeReturningPlayer(dir.path(), 3);
  Play play(dir.path());
  play.run("wait 2.5\n");
  json s = play.buy();
  EXPECT_EQ(s["shop"], (json{{"owned", kOwnedAtFirst},
                             {"total", kTotalItems},
                             {"hat", "no_hat"},
                             {"animation", "Victory_Cheer"},
                             {"color", "color_regulation"},
                             {"drawing", false},
                             {"price", 300},
                             {"tab", "HAT"}}));
  // Categories start in grid order (hats, animations, colours): each file holds the three
  // records in the save map's order, those of the categories not yet started as placeholders.
  EXPECT_EQ(ReadFile(dir.path() / "HAT"),
            Record(2, "AnimationKey") + Record(1, "no_hat") + Record(3, "ColorKey"));
  EXPECT_EQ(ReadFile(dir.path() / "ANIMATION"),
            Record(2, "Victory_Cheer") + Record(1, "no_hat") + Record(3, "ColorKey"));
  EXPECT_EQ(ReadFile(dir.path() / "COLOR"),
            Record(2, "Victory_Cheer") + Record(1, "no_hat") + Record(3, "color_regulation"));
  // The hero and the bought soldier: bare-headed, each kind in its own uniform.
  ExpectHats(play, "", 2);
  ExpectUniforms(play, std::nullopt, 2);
  // The counter reads the owned and total counts with two digits each.
  s = play.run("click shop\nwait 0.3\nstate\n").at(0);
  EXPECT_EQ(s["panel"], "SHOP");
  const mb::Transform* counter =
      UIController::Instance->ScreenOffset->transform().find("Panels/Shop_PANEL/Counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->gameObject().getComponent<mb::Text>()->text, "03/28");
  // The hat tab is the one lit.
  const ShopManager& shop = Shop(play);
  ASSERT_EQ(shop._shopTabs.size(), 3u);
  for (const auto& tab : shop._shopTabs) {
    ASSERT_TRUE(tab && tab->_tabImage);
    EXPECT_EQ(tab->_tabImage->color,
              tab == shop._currentlySelectedTab ? shop._tabSelectedColor : shop._tabUnselectedColor)
        << tab->gameObject().name();
  }
  EXPECT_EQ(shop._currentlySelectedTab->_tabCategory, ShopCategoryItem::HAT);
}

TEST_F(ShopPlayTest, ALaterStartRestoresTheSavedChoicesWithoutWritingTheFilesAgain) {
  mb::test::storeReturningPlayer(dir.path(), 3);
  { Play(dir.path()).run("wait 2.5\n"); }
  // Each file is a new one after a write (written aside, then renamed over the old one).
  auto inode = [&](const char* name) {
    struct stat st {};
    EXPECT_EQ(::stat((dir.path() / name).c_str(), &st), 0) << name;
    return st.st_ino;
  };
  const auto hat = inode("HAT"), animation = inode("ANIMATION"), color = inode("COLOR");
  const std::string hatText = ReadFile(dir.path() / "HAT");
  Play play(dir.path());
  const json s = play.run("wait 2.5\nstate\n").at(0);
  EXPECT_EQ(s["shop"]["hat"], "no_hat");
  EXPECT_EQ(inode("HAT"), hat);
  EXPECT_EQ(inode("ANIMATION"), animation);
  EXPECT_EQ(inode("COLOR"), color);
  EXPECT_EQ(ReadFile(dir.path() / "HAT"), hatText);
}

TEST_F(ShopPlayTest, ADrawBetweenTwoHatsHighlightsThemInTurnAndTheFirstAfterTheShuffleWins) {
  // Every hat but two is owned: the draw's candidates are those two.
  std::vector<std::string> owned(kHats.begin(), kHats.end());
  std::erase(owned, "crown");
  std::erase(owned, "pirate_hat");
  Prepare(dir.path(), owned);
  Play play(dir.path());
  play.run("wait 2.5\nclick shop\nwait 0.3\nclick shop-tab-hat\nwait 0.6\n");
  ShopManager& shop = Shop(play);
  const int price = shop.CurrentUnlockPrice();
  EXPECT_EQ(price, 9000) << "the table's 16th entry, for 16 owned items";
  std::vector<std::string> shown;
  const int listener = ShopManager::OnShopUpdateEvent.add([&] {
    const ShopItem* hat = shop.GetCurrentlySelectedItem(ShopCategoryItem::HAT);
    const std::string id = hat ? hat->UniqueID() : "";
    if (shown.empty() || shown.back() != id) shown.push_back(id);
  });
  json s = play.run("click shop-draw\nwait 0.1\nstate\n").at(0);
  EXPECT_EQ(s["shop"]["drawing"], true);
  EXPECT_EQ(s["coins"], 50000 - price);
  s = play.run("wait 3.2\nstate\n").at(0);
  ShopManager::OnShopUpdateEvent.remove(listener);
  EXPECT_EQ(s["shop"]["drawing"], false);
  // From min(10, 2 x 2) = 4 down to 0: 0, 1, 0, 1, 0 of the shuffled pair.
  ASSERT_EQ(shown.size(), 5u) << ::testing::PrintToString(shown);
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(std::vector<std::string>({shown[0], shown[1], shown[0], shown[1], shown[0]}), shown);
  const std::string winner = shown[0], loser = shown[1];
  EXPECT_EQ(std::set<std::string>({winner, loser}), std::set<std::string>({"crown", "pirate_hat"}));
  EXPECT_EQ(s["shop"]["hat"], winner);
  EXPECT_EQ(s["shop"]["owned"], 17);
  EXPECT_EQ(play.pref(("SHOP_" + winner).c_str(), 0), 1);
  EXPECT_EQ(play.pref(("SHOP_" + loser).c_str(), 0), 0);
  EXPECT_NE(ReadFile(dir.path() / "HAT").find(Record(1, winner)), std::string::npos);
  // Leaving keeps the winner: it is the saved hat now.
  s = play.run("click shop-close\nwait 0.3\nstate\n").at(0);
  EXPECT_EQ(s["panel"], "TITLE_SCREEN");
  EXPECT_EQ(s["shop"]["hat"], winner);
}

TEST_F(ShopPlayTest, TheLastLockedHatIsUnlockedSelectedAndSavedAtOnce) {
  std::vector<std::string> owned(kHats.begin(), kHats.end());
  std::erase(owned, "party_hat");
  Prepare(dir.path(), owned);
  Play play(dir.path());
  json s = play.run("wait 2.5\nclick shop\nwait 0.3\nclick shop-draw\nstate\n").at(0);
  EXPECT_EQ(s["shop"]["drawing"], false) << "no animation";
  EXPECT_EQ(s["shop"]["hat"], "party_hat");
  EXPECT_EQ(play.pref("SHOP_party_hat", 0), 1);
  EXPECT_NE(ReadFile(dir.path() / "HAT").find(Record(1, "party_hat")), std::string::npos);
  // The stand's soldier, the hero and the army wear it.
  ExpectHats(play, "party_hat", 2);
}

TEST_F(ShopPlayTest, ALockedHatIsWornAsAPreviewUntilTheShopIsLeft) {
  Prepare(dir.path(), {"party_hat"});
  Play play(dir.path());
  EXPECT_EQ(play.run("ads ready\nwait 2.5\nstate\n").at(0)["pushAd"], true);
  json shown = play.run("click shop\nwait 0.3\nstate\n").at(0);
  EXPECT_EQ(shown["panel"], "SHOP");
  EXPECT_EQ(shown["pushAd"], false) << "the home screen's push ad is not shown over the shop";
  play.run("click shop-item-party_hat\nwait 0.2\n");
  EXPECT_EQ(play.state()["shop"]["hat"], "party_hat");
  const std::string saved = ReadFile(dir.path() / "HAT");
  ASSERT_NE(saved.find(Record(1, "party_hat")), std::string::npos);
  ExpectHats(play, "party_hat", 2);
  // The crown is locked: chosen, it dresses every wearer but is neither owned nor saved.
  json s = play.run("click shop-item-crown\nwait 0.4\nstate\n").at(0);
  EXPECT_EQ(s["shop"]["hat"], "crown");
  for (EquipedItemsDisplayer* w : Wearers(play))
    EXPECT_NE(w->_spawnableDisplayers[0]->ShownHat(), "party_hat") << "the saved hat is off meanwhile";
  EXPECT_EQ(play.pref("SHOP_crown", 0), 0);
  EXPECT_EQ(ReadFile(dir.path() / "HAT"), saved);
  s = play.run("click shop-close\nwait 0.3\nstate\n").at(0);
  EXPECT_EQ(s["panel"], "TITLE_SCREEN");
  EXPECT_EQ(s["pushAd"], true) << "back in the menu";
  EXPECT_EQ(s["shop"]["hat"], "party_hat");
  ExpectHats(play, "party_hat", 1);
}

TEST_F(ShopPlayTest, ADamagedOrForeignSelectionFileFallsBackToTheDefaultWithOneLineAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string hatFile;
  };
  const std::vector<Case> cases{
      {"not JSON", "\x01\x02garbage{{{"},
      {"empty", ""},
      {"an unknown hat", Record(2, "Victory_Jump") + Record(1, "jetpack") + Record(3, "color_navy")},
      {"a hat the player does not own", Record(1, "crown")},
      {"the animation's record only", Record(2, "Victory_Jump")},
      {"cut short", "{\"ShopCategoryItem\":1,\"Sav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mb::test::TempDir data;
    Prepare(data.path(), {"Victory_Jump", "color_navy"});
    // The other categories were saved in an earlier run.
    const std::string animation = Record(2, "Victory_Jump") + Record(1, "no_hat") + Record(3, "ColorKey");
    std::ofstream(data.path() / "ANIMATION", std::ios::binary) << animation;
    std::ofstream(data.path() / "COLOR", std::ios::binary)
        << Record(2, "Victory_Jump") + Record(1, "no_hat") + Record(3, "color_navy");
    std::ofstream(data.path() / "HAT", std::ios::binary) << c.hatFile;
    mb::LogCapture logs;
    Play play(data.path());
    json s = play.run("wait 2.5\nstate\n").at(0);
    EXPECT_EQ(s["shop"]["hat"], "no_hat");
    EXPECT_EQ(s["shop"]["animation"], "Victory_Jump");
    EXPECT_EQ(s["shop"]["color"], "color_navy");
    EXPECT_EQ(logs.count(mb::LogLevel::Error, "The shop selection file HAT"), 1);
    EXPECT_EQ(logs.count(mb::LogLevel::Error, "The shop selection file"), 1)
        << "only the damaged file is named";
    // The default is written back whole; the others keep their choice.
    EXPECT_NE(ReadFile(data.path() / "HAT").find(Record(1, "no_hat")), std::string::npos);
    EXPECT_NE(ReadFile(data.path() / "COLOR").find(Record(3, "color_navy")), std::string::npos);
  }
}

TEST_F(ShopPlayTest, WithEveryHatOwnedTheDrawIsRefusedAndCostsNothing) {
  Prepare(dir.path(), kHats);
  Play play(dir.path());
  play.run("wait 2.5\nclick shop\nwait 0.8\n");
  const mb::Button* draw = nullptr;
  for (mb::Button* b : play.session().engine().scenes().findObjectsOfType<mb::Button>())
    if (b->gameObject().name() == "shop-draw") draw = b;
  ASSERT_NE(draw, nullptr);
  EXPECT_FALSE(draw->interactable()) << "nothing is left to win on the hat tab";
  // The colour tab still has draws.
  play.run("click shop-tab-color\nwait 0.6\n");
  EXPECT_TRUE(draw->interactable());
  play.run("click shop-tab-hat\nwait 0.6\n");
  EXPECT_FALSE(draw->interactable());
  // Called all the same (a tap that raced the button's state): one line, no coin taken.
  mb::LogCapture logs;
  Shop(play).TryUnlockRandom();
  json s = play.run("wait 0.1\nstate\n").at(0);
  EXPECT_EQ(s["coins"], 50000);
  EXPECT_EQ(logs.count("No more items to unlock ! Aborting."), 1);
  EXPECT_EQ(s["shop"]["drawing"], false);
}

TEST_F(ShopPlayTest, AHatAndAColourChosenInOneRunAreWornInTheNextInTheMenuAndTheFight) {
  Prepare(dir.path(), {"party_hat", "color_navy"});
  {
    Play play(dir.path());
    play.run(
        "wait 2.5\nclick buy\nwait 0.5\nclick shop\nwait 0.3\nclick shop-item-party_hat\n"
        "click shop-tab-color\nwait 0.3\nclick shop-item-color_navy\nwait 0.2\nclick shop-close\nwait 0.3\n");
  }
  Play play(dir.path());
  json s = play.run("wait 2.5\nstate\n").at(0);
  EXPECT_EQ(s["shop"]["hat"], "party_hat");
  EXPECT_EQ(s["shop"]["color"], "color_navy");
  int soldiers = 0;
  for (const json& c : s["field"]) soldiers += c["unit"].is_null() ? 0 : 1;
  ASSERT_EQ(soldiers, 1);
  const glm::vec3 navy{0.16f, 0.27f, 0.62f};
  ExpectHats(play, "party_hat", 2);
  ExpectUniforms(play, navy, 2);
  // A soldier bought now dresses at once, and the fight keeps them dressed.
  s = play.run("click buy\nwait 0.5\nclick start\nwait 2\nstate\n").at(0);
  EXPECT_EQ(s["state"], "IN_GAME");
  ExpectHats(play, "party_hat", 3);
  ExpectUniforms(play, navy, 3);
}

TEST_F(ShopPlayTest, TheArmyAndTheHeroPlayTheEquippedVictoryAnimationWhenTheFightIsWon) {
  Prepare(dir.path(), {"Victory_Jump"});
  Play play(dir.path());
  play.run("wait 2.5\n");
  play.buy();
  play.buy();
  play.run(
      "click shop\nwait 0.3\nclick shop-tab-animation\nwait 0.3\nclick shop-item-Victory_Jump\nwait 0.2\n"
      "click shop-close\nwait 0.3\nclick start\nwait 1\n");
  const std::vector<EquipedItemsDisplayer*> wearers = Wearers(play);
  ASSERT_GE(wearers.size(), 3u) << "the hero and two soldiers";
  for (EquipedItemsDisplayer* w : wearers) {
    ASSERT_NE(w->_animator.get(), nullptr);
    EXPECT_EQ(w->_animationWinTrigger, "Victory_Jump");
    EXPECT_NE(w->_animator->currentState(), "Victory_Jump") << "not before the win";
  }
  json s = play.run("key M\nwait 3\nstate\n").at(0);
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  for (EquipedItemsDisplayer* w : wearers)
    EXPECT_EQ(w->_animator->currentState(), "Victory_Jump") << w->gameObject().name();
}

}  // namespace
