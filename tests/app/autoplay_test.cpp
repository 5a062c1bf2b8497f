// The autoplay bot through the real binary: it plays, reports each attempt on one line, leaves
// the store as a player's run would, and replays the same lines from the same seed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "platform/storage.h"
#include "support/process.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

std::vector<json> lines(const std::string& out) {
  std::vector<json> result;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') result.push_back(json::parse(line));
  return result;
}

mb::test::ProcessResult autoplay(const std::filesystem::path& dir, int attempts, int seed) {
  return mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", std::to_string(attempts), "--seed",
                               std::to_string(seed), "--data-dir", dir.string()});
}

// The menu of the data folder as `state` shows it once the game scene is up, nothing pressed.
json menuState(const std::filesystem::path& dir) {
  const auto run = mb::test::runProcess(
      {MB_GAME_BINARY, "--headless", "--set", "ads=unavailable", "--data-dir", dir.string(), "--script", "-"},
      {.input = "wait 2.5\nstate\n"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto states = lines(run.out);
  return states.empty() ? json() : states.front();
}

// A unit as the store keeps it on a case.
struct StoredUnit {
  int id, level, stars;
  bool operator==(const StoredUnit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StoredUnit& u) {
  return out << "{id " << u.id << ", level " << u.level << ", stars " << u.stars << "}";
}

void storeUnit(const std::filesystem::path& dir, int at, StoredUnit u) {
  const std::string c = std::to_string(at);
  auto store = mb::PrefStore::open(dir);
  store->setInt("Unit_Case" + c, u.id);
  store->setInt("Unit_Level" + c, u.level);
  store->setInt("Unit_StarsLevel" + c, u.stars);
  store->setInt("Unit_" + std::to_string(u.id) + "_" + std::to_string(u.level), 1);  // seen: no pop-up
}

// The unit the store keeps on each of the field's cases, nullopt where it keeps none.
std::vector<std::optional<StoredUnit>> storedField(const std::filesystem::path& dir) {
  auto store = mb::PrefStore::open(dir);
  std::vector<std::optional<StoredUnit>> field;
  for (int c = 0; c < 15; ++c) {
    const std::string at = std::to_string(c);
    const int id = store->getInt("Unit_Case" + at, -1);
    field.push_back(id < 0 ? std::nullopt
                           : std::optional<StoredUnit>({id, store->getInt("Unit_Level" + at, 1),
                                                        store->getInt("Unit_StarsLevel" + at, 1)}));
  }
  return field;
}

// How many times the log shows the rewarded video of `placement` starting.
int videosShown(const std::string& log, const std::string& placement) {
  const std::string line = "Ad '" + placement + "' showing";
  int count = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + line.size())) ++count;
  return count;
}

TEST(Autoplay, PlaysTheFirstLevelsAndLeavesTheStoreAsAPlayerWould) {
  mb::test::TempDir dir;
  const auto run = autoplay(dir.path(), 4, 11);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto attempts = lines(run.out);
  ASSERT_EQ(attempts.size(), 4u) << run.out;
  for (size_t i = 0; i < attempts.size(); ++i) {
    const json& a = attempts[i];
    SCOPED_TRACE(a.dump());
    EXPECT_EQ(a["attempt"], static_cast<int>(i) + 1);
    EXPECT_EQ(a["mode"], "Normal");
    for (const char* field : {"level", "result", "coinsBefore", "coinsAfter", "kills", "enemies", "life", "seconds", "frames"})
      EXPECT_TRUE(a.contains(field)) << field;
    EXPECT_EQ(a["result"], "success") << "the early levels are won";
    EXPECT_LE(a["kills"].get<int>(), a["enemies"].get<int>());
    EXPECT_GT(a["kills"].get<int>(), 0);
  }
  EXPECT_EQ(attempts[0]["level"], 1);
  EXPECT_EQ(attempts[3]["level"], 4);
  for (size_t i = 1; i < attempts.size(); ++i)
    EXPECT_EQ(attempts[i]["coinsBefore"], attempts[i - 1]["coinsAfter"]) << "each attempt starts with what the last left";

  auto store = mb::PrefStore::open(dir.path());
  EXPECT_EQ(store->getInt("LM_CurrentLevel", 1), 5);
  EXPECT_NEAR(store->getFloat("TotalCurrencyKey", 0.f), attempts[3]["coinsAfter"].get<float>(), 0.01f);
  int army = 0;
  for (int c = 0; c < 15; ++c)
    if (store->getInt("Unit_Case" + std::to_string(c), -1) != -1) ++army;
  EXPECT_GE(army, 1) << "the bot bought soldiers and they stay on the field";
}

TEST(Autoplay, TheBotStopsTheWheelOnItsBestZoneOrTakesThePlainCollect) {
  // The dial's best zone (x5) lies ahead of the needle when the sweep starts. Levels 1-3 pay it
  // for free; above them it takes a watched video, or the plain collect without one.
  struct Case {
    const char* ads;
    std::vector<float> multipliers;
  };
  // `ads` counts the rewarded videos watched to their end: none can be without ready ads, and
  // the fourth level's multiplied collection is one.
  for (const Case& c : {Case{"ready", {5.f, 5.f, 5.f, 5.f}}, Case{"unavailable", {5.f, 5.f, 5.f, 1.f}},
                        Case{"fail", {5.f, 5.f, 5.f, 1.f}}}) {
    SCOPED_TRACE(c.ads);
    mb::test::TempDir dir;
    const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "4", "--seed", "11",
                                           "--set", std::string("ads=") + c.ads, "--data-dir", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto attempts = lines(run.out);
    ASSERT_EQ(attempts.size(), 4u) << run.out;
    for (size_t i = 0; i < attempts.size(); ++i) {
      SCOPED_TRACE(attempts[i].dump());
      EXPECT_FLOAT_EQ(attempts[i]["multiplier"].get<float>(), c.multipliers[i]);
      if (std::string(c.ads) != "ready") {
        EXPECT_EQ(attempts[i]["ads"], 0);
      }
    }
    if (std::string(c.ads) == "ready") {
      EXPECT_GE(attempts[3]["ads"].get<int>(), 1);
    }
    // Written after the balance it left.
    const std::string first = run.out.substr(0, run.out.find('\n'));
    EXPECT_LT(first.find("\"coinsAfter\""), first.find("\"multiplier\""));
    EXPECT_LT(first.find("\"multiplier\""), first.find("\"ads\""));
    EXPECT_LT(first.find("\"ads\""), first.find("\"upgrades\""));
    EXPECT_LT(first.find("\"upgrades\""), first.find("\"kills\""));
  }
}

TEST(Autoplay, OutOfCoinsItTakesAFreeUnitAndTheMenusOffersForVideos) {
  // A returning player at the fourth level (the bonuses' first), with no coins and no army.
  mb::test::TempDir dir;
  {
    auto store = mb::PrefStore::open(dir.path());
    for (const char* key :
         {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2", "FirstEndless", "FirstTimeUpgade"})
      store->setInt(key, 1);
    store->setInt("LM_CurrentLevel", 4);
    store->setInt("Key_WorldIndex", 0);
    store->setInt("Key_LevelIndex", 4);
    store->setInt("Key_LastWorldDisplay", 0);
    store->setFloat("TotalCurrencyKey", 0.f);
  }
  const auto run = autoplay(dir.path(), 10, 7);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto attempts = lines(run.out);
  ASSERT_EQ(attempts.size(), 10u) << run.out;
  // The first menu: the free coins buy what they can, then one free unit for a video; the
  // wheel's multiplied collection is the second video.
  EXPECT_GE(attempts[0]["ads"].get<int>(), 2) << attempts[0].dump();
  EXPECT_EQ(attempts[0]["result"], "success") << attempts[0].dump();
  // Over the attempts an offered bonus was taken: its countdown's file says it runs.
  int bonusesStarted = 0;
  for (const char* name : {"Timer_BonusAutoHero.txt", "Timer_BonusFireRate.txt", "Timer_BonusCurrency.txt"}) {
    std::ifstream in(dir.path() / name);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!text.empty() && json::parse(text).value("nextEpochTime", 0.0) > 0.0) ++bonusesStarted;
  }
  EXPECT_GE(bonusesStarted, 1) << run.out;
  auto store = mb::PrefStore::open(dir.path());
  EXPECT_GT(store->getFloat("TotalCurrencyKey", 0.f), 0.f);
}

TEST(Autoplay, CoinsTheArmyCannotUseGoToTheHeroOnceItsUpgradesAreOpen) {
  // A returning player with coins to spare: below the hero's level the leftovers stay, from it
  // on they buy hero levels, each attempt's line counting what it bought.
  struct Case {
    int level, attempts;
    bool upgrades;
  };
  for (const Case& c : {Case{3, 2, false}, Case{7, 4, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    mb::test::TempDir dir;
    mb::test::storeReturningPlayer(dir.path(), c.level);
    mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 300.f);
    const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", std::to_string(c.attempts),
                                           "--seed", "3", "--data-dir", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto attempts = lines(run.out);
    ASSERT_EQ(attempts.size(), static_cast<size_t>(c.attempts)) << run.out;
    int counted = 0;
    for (const json& a : attempts) counted += a["upgrades"].get<int>();
    auto store = mb::PrefStore::open(dir.path());
    const int saved = store->getInt("Rifle_Key_LvlUpgradeDamage", 0) + store->getInt("Rifle_Key_LvlUpgradeBullet", 0) +
                      store->getInt("Rifle_Key_LvlUpgradeReload", 0);
    EXPECT_EQ(counted, saved) << "the lines count the levels saved";
    if (c.upgrades) {
      EXPECT_GT(saved, 0) << run.out;
      EXPECT_GE(store->getInt("Rifle_Key_LvlUpgradeDamage", 0), 1) << "the cheapest level is the damage's";
    } else {
      EXPECT_EQ(saved, 0) << "the upgrade screen is still locked";
    }
  }
}

TEST(Autoplay, ALostAttemptReportsTheBaseLifeAsZero) {
  mb::test::TempDir dir;
  {
    // A returning player with no army, at a level whose wave overruns the base.
    auto store = mb::PrefStore::open(dir.path());
    for (const char* key :
         {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2", "FirstEndless", "FirstTimeUpgade"})
      store->setInt(key, 1);
    store->setInt("LM_CurrentLevel", 20);
  }
  // Without videos: a free unit and a premium soldier for videos would hold this wave.
  const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "1", "--seed", "3", "--set",
                                         "ads=unavailable", "--data-dir", dir.path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto attempts = lines(run.out);
  ASSERT_EQ(attempts.size(), 1u) << run.out;
  EXPECT_EQ(attempts[0]["result"], "game_over");
  EXPECT_EQ(attempts[0]["life"], 0) << attempts[0].dump();
  EXPECT_EQ(attempts[0]["boss"], false) << "no boss ends this level";
}

TEST(Autoplay, AWorldsLastLevelIsReportedAsABossFight) {
  mb::test::TempDir dir;
  {
    auto store = mb::PrefStore::open(dir.path());
    for (const char* key :
         {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2", "FirstEndless", "FirstTimeUpgade"})
      store->setInt(key, 1);
    store->setInt("LM_CurrentLevel", 5);  // the first world's last level: the gunship
    store->setInt("Key_WorldIndex", 0);
    store->setInt("Key_LevelIndex", 5);
    store->setInt("Key_LastWorldDisplay", 0);
    // An army that holds the wave until its boss comes on.
    for (int c = 0; c < 6; ++c) {
      store->setInt("Unit_Case" + std::to_string(c), 1);
      store->setInt("Unit_Level" + std::to_string(c), 3);
      store->setInt("Unit_StarsLevel" + std::to_string(c), 2);
    }
    store->setInt("Unit_1_3", 1);
  }
  const auto run = autoplay(dir.path(), 1, 3);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto attempts = lines(run.out);
  ASSERT_EQ(attempts.size(), 1u) << run.out;
  EXPECT_EQ(attempts[0]["level"], 5);
  EXPECT_EQ(attempts[0]["boss"], true) << attempts[0].dump();
}

TEST(Autoplay, TheSameSeedOnTwoCopiesGivesTheSameLines) {
  mb::test::TempDir a, b;
  const auto first = autoplay(a.path(), 3, 5);
  const auto second = autoplay(b.path(), 3, 5);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(lines(first.out), lines(second.out));
}

TEST(Autoplay, ReachesForTheBazookaWhenAPackComesWithinItsReach) {
  // A crowded level against a lone soldier: the wave bunches up as it reaches the base.
  mb::test::TempDir dir;
  mb::test::storeReturningPlayer(dir.path(), 14);
  mb::test::storeInts(dir.path(), {{"Unit_Case0", 1}, {"Unit_Level0", 1}, {"Unit_StarsLevel0", 1}});
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 0.f);
  const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "1", "--seed", "3", "--set",
                                         "ads=unavailable", "--data-dir", dir.path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(lines(run.out).size(), 1u) << run.out;
  EXPECT_NE(run.err.find("Hero weapon: Bazooka"), std::string::npos) << "the bazooka in hand against the pack";
}

TEST(Autoplay, WinsTheWorldsLastLevelsOfItsFirstTwelveAttempts) {
  mb::test::TempDir dir;
  const auto run = autoplay(dir.path(), 12, 3);
  ASSERT_EQ(run.status, 0) << run.err;
  int bossLevelsWon = 0;
  for (const json& a : lines(run.out))
    if (a["boss"] == true && a["result"] == "success") ++bossLevelsWon;
  EXPECT_EQ(bossLevelsWon, 2) << run.out;  // levels 5 and 11
}

TEST(Autoplay, AFullFieldWithNoPairSellsItsCheapestSoldierToBuyOneThatMayPair) {
  // Fifteen soldiers, no two alike, and coins for several purchases: only a sale makes room.
  mb::test::TempDir dir;
  mb::test::storeReturningPlayer(dir.path(), 7);
  for (int c = 0; c < 15; ++c) storeUnit(dir.path(), c, {c % 5, 1 + c / 5, 1});
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 1000.f);
  const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "1", "--seed", "3", "--set",
                                         "ads=unavailable", "--data-dir", dir.path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto attempts = lines(run.out);
  ASSERT_EQ(attempts.size(), 1u) << run.out;
  EXPECT_FALSE(attempts[0].value("bought", json::array()).empty()) << "a sale made room for a purchase: " << attempts[0].dump();
  auto store = mb::PrefStore::open(dir.path());
  int strong = 0;
  for (int c = 0; c < 15; ++c)
    if (store->getInt("Unit_Case" + std::to_string(c), -1) >= 0 && store->getInt("Unit_Level" + std::to_string(c), 1) >= 2)
      ++strong;
  EXPECT_GE(strong, 10) << "only level-1 soldiers, the cheapest, are sold (merges may raise more)";
}

TEST(Autoplay, ARichPlayerSellsPastTheOrdinaryLimitsToGatherItsField) {
  // Fifteen soldiers, no two alike and each worth four new ones or more: an ordinary player
  // sells none of them. With a fortune in coins the bot sells and buys on past eight sales.
  mb::test::TempDir dir;
  mb::test::storeReturningPlayer(dir.path(), 15);
  for (int c = 0; c < 15; ++c) storeUnit(dir.path(), c, {c % 8, 1 + c / 8, 3});
  for (const float coins : {100.f, 1e6f}) {
    SCOPED_TRACE(coins);
    mb::test::TempDir copy;
    std::filesystem::copy(dir.path(), copy.path(), std::filesystem::copy_options::recursive);
    mb::PrefStore::open(copy.path())->setFloat("TotalCurrencyKey", coins);
    const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "1", "--seed", "3", "--set",
                                           "ads=unavailable", "--data-dir", copy.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto attempts = lines(run.out);
    ASSERT_EQ(attempts.size(), 1u) << run.out;
    const size_t bought = attempts[0].value("bought", json::array()).size();
    if (coins < 1000.f) {
      EXPECT_EQ(bought, 0u) << attempts[0].dump();
    } else {
      EXPECT_GT(bought, static_cast<size_t>(mb::app::AutoplayBot::kMaxSales)) << attempts[0].dump();
    }
  }
}

TEST(Autoplay, ALevelThatWillNotFallIsLeftForAnEndlessRunAfterALossAndEveryTenthLevelTo30GetsOne) {
  // No army against the wave: every normal attempt is lost, so the level stays the same. With
  // no video to end the mode's cool-down, one run is all the attempts get.
  struct Case {
    int level;
    std::vector<std::string> modes;
  };
  for (const Case& c : {Case{21, {"Normal", "Endless", "Normal", "Normal"}},
                        Case{20, {"Endless", "Normal", "Normal", "Normal"}},
                        Case{40, {"Normal", "Endless", "Normal", "Normal"}}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    mb::test::TempDir dir;
    mb::test::storeReturningPlayer(dir.path(), c.level);
    mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 0.f);
    const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "4", "--seed", "3", "--set",
                                           "ads=unavailable", "--data-dir", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto attempts = lines(run.out);
    ASSERT_EQ(attempts.size(), c.modes.size()) << run.out;
    for (size_t i = 0; i < attempts.size(); ++i) {
      SCOPED_TRACE(attempts[i].dump());
      EXPECT_EQ(attempts[i]["mode"], c.modes[i]);
      EXPECT_EQ(attempts[i]["level"], c.level);
      if (c.modes[i] == "Normal") {
        EXPECT_EQ(attempts[i]["result"], "game_over");
      }
    }
  }
}

TEST(Autoplay, WithAFreeCaseAndNoCoinsItTakesAPremiumSoldierForAVideo) {
  mb::test::TempDir dir;
  mb::test::storeReturningPlayer(dir.path(), 7);
  mb::test::storeInts(dir.path(), {{"Unit_Case0", 1}, {"Unit_Level0", 1}, {"Unit_StarsLevel0", 1}});
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 0.f);
  const auto run = autoplay(dir.path(), 1, 3);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(lines(run.out).size(), 1u) << run.out;
  auto store = mb::PrefStore::open(dir.path());
  int premium = 0;
  for (int c = 0; c < 15; ++c)
    if (store->getInt("Unit_Case" + std::to_string(c), -1) == 100) ++premium;
  EXPECT_EQ(premium, 1) << "the spy, the first premium soldier not on the field";
}

TEST(Autoplay, EachLineCarriesTheFightsPowersAndTheKindsBought) {
  mb::test::TempDir dir;
  const auto run = autoplay(dir.path(), 3, 5);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto attempts = lines(run.out);
  ASSERT_EQ(attempts.size(), 3u) << run.out;
  int bought = 0;
  for (const json& a : attempts) {
    SCOPED_TRACE(a.dump());
    for (const char* field : {"armyPower", "wavePower", "bought"}) ASSERT_TRUE(a.contains(field)) << field;
    EXPECT_GT(a["wavePower"].get<double>(), 0.0);
    EXPECT_GE(a["armyPower"].get<double>(), 0.0);
    ASSERT_TRUE(a["bought"].is_array());
    for (const auto& id : a["bought"]) EXPECT_TRUE(id == 0 || id == 1 || id == 2) << "a kind of the first levels";
    bought += static_cast<int>(a["bought"].size());
  }
  EXPECT_GT(attempts[2]["armyPower"].get<double>(), 0.0) << "the third fight has the army it bought";
  EXPECT_GT(bought, 0);
}

TEST(Autoplay, OfTwoPairsTheOneWorthMoreIsMergedFirst) {
  // One kind: one-star units on cases 0 and 2, two-star ones (worth twice as much) on 1 and 3.
  // The two-star pair first: a three-star unit on case 1, then the one-star pair a two-star
  // unit on case 0. The one-star pair first would leave three two-star units, the first two of
  // which merge: a three-star unit on case 0 and a two-star one on case 3.
  mb::test::TempDir dir;
  mb::test::storeReturningPlayer(dir.path(), 7);
  mb::test::storeFreeCoinsResting(dir.path());
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 0.f);  // merges only, then the fight
  for (int c = 0; c < 4; ++c) storeUnit(dir.path(), c, {0, 1, 1 + c % 2});
  const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "1", "--seed", "3",
                                         "--set", "ads=unavailable", "--data-dir", dir.path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto attempts = lines(run.out);
  ASSERT_EQ(attempts.size(), 1u) << run.out;
  ASSERT_EQ(attempts[0]["bought"], json::array()) << attempts[0].dump();
  std::vector<std::optional<StoredUnit>> expected(15);
  expected[0] = StoredUnit{0, 1, 2};
  expected[1] = StoredUnit{0, 1, 3};
  EXPECT_EQ(storedField(dir.path()), expected);
}

// Every unlocked case of the menu's field holds a unit, no two alike: kinds 0 to 3 in turn, one
// star, then two and three, then the next level, from `firstLevel` on.
void storeFullField(const std::filesystem::path& dir, int firstLevel) {
  const json menu = menuState(dir);
  ASSERT_TRUE(menu["field"].is_array()) << menu.dump();
  int placed = 0;
  for (const json& c : menu["field"])
    if (!c["locked"].get<bool>()) {
      storeUnit(dir, c["case"].get<int>(), {placed % 4, firstLevel + placed / 12, 1 + placed / 4 % 3});
      ++placed;
    }
  ASSERT_GT(placed, 0);
}

TEST(Autoplay, EnemiesNearTheBaseWithTheNukeNotChargedBringTheRewardedNukeOnARetryWhileVideosAreReady) {
  // A full field of weak soldiers (no free case, so no free unit or premium soldier for a video),
  // no coins, the free coins resting and a nuke far from charged: the wave walks up to the base
  // and wins. The first try does without the video; after the loss and the endless run that
  // follows it, the retry of the level asks for it once.
  struct Case {
    const char* ads;
    int attempts;
    int videos;
  };
  for (const Case& c : {Case{"ready", 1, 0}, Case{"ready", 3, 1}, Case{"unavailable", 3, 0}}) {
    SCOPED_TRACE(std::string(c.ads) + ", " + std::to_string(c.attempts) + " attempts");
    mb::test::TempDir dir;
    mb::test::storeReturningPlayer(dir.path(), 49);
    mb::test::storeFreeCoinsResting(dir.path());
    mb::test::storeInts(dir.path(), {{"AvancementNuke", 0}, {"ID_NUKECount", 100000}});
    mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 0.f);
    storeFullField(dir.path(), 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const auto run =
        mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", std::to_string(c.attempts), "--seed", "3",
                              "--set", std::string("ads=") + c.ads, "--data-dir", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto attempts = lines(run.out);
    ASSERT_EQ(attempts.size(), static_cast<size_t>(c.attempts)) << run.out;
    EXPECT_EQ(attempts[0]["result"], "game_over") << attempts[0].dump();
    EXPECT_EQ(videosShown(run.err, "dj_mfzs"), c.videos) << run.out;
  }
}

TEST(Autoplay, AFullFieldWithNothingToDoBuysAShopDrawOnlyWithAUnitsPriceToSpare) {
  // A full field, no two alike and each soldier worth more than two new ones (nothing to merge or
  // sell), below the hero upgrades' level and the free coins resting: the coins can only go to
  // the shop, and only when a unit's price is left after the draw.
  struct Case {
    bool spare;
    int draws;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.spare ? "a unit's price to spare" : "the draw's price only");
    mb::test::TempDir dir;
    mb::test::storeReturningPlayer(dir.path(), 3);
    mb::test::storeFreeCoinsResting(dir.path());
    mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 0.f);
    storeFullField(dir.path(), 2);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const json before = menuState(dir.path());
    const double price = before["price"].get<double>(), draw = before["shop"]["price"].get<double>();
    for (const json& f : before["field"]) {
      SCOPED_TRACE(f.dump());
      EXPECT_TRUE(f["locked"].get<bool>() ||
                  (f["unit"].is_object() && f["unit"]["price"].get<double>() > 2 * price))
          << "nothing to sell";
    }
    ASSERT_LT(before["shop"]["owned"].get<int>(), before["shop"]["total"].get<int>());
    mb::PrefStore::open(dir.path())
        ->setFloat("TotalCurrencyKey", static_cast<float>(draw + (c.spare ? price : 0)));
    const auto run = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "1", "--seed", "3",
                                           "--set", "ads=unavailable", "--data-dir", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto attempts = lines(run.out);
    ASSERT_EQ(attempts.size(), 1u) << run.out;
    EXPECT_EQ(attempts[0]["upgrades"], 0) << attempts[0].dump();
    EXPECT_EQ(menuState(dir.path())["shop"]["owned"].get<int>(), before["shop"]["owned"].get<int>() + c.draws)
        << attempts[0].dump();
  }
}

TEST(Autoplay, ABadCountOrAScriptBesideItIsAUsageError) {
  mb::test::TempDir dir;
  EXPECT_EQ(mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "0"}).status, 2);
  EXPECT_EQ(mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "2", "--script", "-"}).status, 2);
}

}  // namespace
