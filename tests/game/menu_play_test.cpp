// The menu played end to end through scripts on the real game scene, as a player (or a
// tool) would: the first attempt, the two menu tutorials, buying, carrying, swapping,
// merging and selling, and the army restored by the next run on the same data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "hero/Hero.h"
#include "platform/storage.h"
#include "play.h"
#include "support/temp_dir.h"

namespace {

using game_test::caseWithUnit;
using game_test::json;
using game_test::Play;

int freeCase(const json& state) {
  const json& field = state["field"];
  for (int i = 0; i < static_cast<int>(field.size()); ++i)
    if (!field[static_cast<size_t>(i)]["locked"].get<bool>() && field[static_cast<size_t>(i)]["unit"].is_null())
      return i;
  return -1;
}
bool sameUnit(const json& a, const json& b) {
  return !a.is_null() && !b.is_null() && a["id"] == b["id"] && a["level"] == b["level"] && a["stars"] == b["stars"];
}

class MenuPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

TEST_F(MenuPlayTest, FirstAttemptThenBothMenuTutorials) {
  Play play(dir.path());
  // Interstitials are up to the ad service's pacing; keep them out of this walk through the menu.
  json s = play.run("ads unavailable\nwait 3.5\nstate\n").at(0);
  ASSERT_EQ(s["scene"], "Game");
  EXPECT_EQ(s["state"], "IN_GAME") << "the very first attempt fights at once";
  EXPECT_EQ(s["panel"], "GAMEPLAY");
  EXPECT_FLOAT_EQ(s["timeScale"].get<float>(), 0.2f) << "slowed once the camera reaches the fight";
  s = play.run("tap 540 1000\nstate\n").at(0);
  EXPECT_FLOAT_EQ(s["timeScale"].get<float>(), 1.f) << "the first touch brings normal speed back";

  // Win it (developer key), collect, and the next attempt opens on the first menu tutorial.
  s = play.run("key M\nwait 3\nstate\n").at(0);
  EXPECT_EQ(s["state"], "LEVEL_SUCCESS");
  EXPECT_EQ(play.pref("FirstLaunchGame", 0), 1);
  EXPECT_GE(s["pending"].get<float>(), 2.f * s["price"].get<float>()) << "the first win pays at least two units";
  EXPECT_EQ(play.pref("LM_CurrentLevel", 1), 2);
  s = play.run("click collect-rewarded\nwait 4\nclick mystery-nothanks\nwait 2\nstate\n").at(0);
  EXPECT_EQ(s["state"], "INITIAL_STATE");
  EXPECT_EQ(s["panel"], "TITLE_SCREEN");
  EXPECT_EQ(s["tutorial"], 1);
  EXPECT_EQ(s["level"], 2);
  const float coinsBeforeBuy = s["coins"].get<float>();
  EXPECT_GE(coinsBeforeBuy, 2.f * s["price"].get<float>());

  // Tutorial purchase: a unit of kind 0 on the first free case, no price rise.
  const int priceBefore = s["price"].get<int>();
  s = play.run("click buy\nwait 0.5\nstate\n").at(0);
  EXPECT_EQ(s["popup"], "NewUnit") << "the first unit of its kind and level";
  s = play.run("click close\nwait 0.4\nstate\n").at(0);
  EXPECT_TRUE(s["popup"].is_null());
  EXPECT_EQ(play.pref("TutoMenu", 0), 1);
  EXPECT_EQ(s["tutorial"], 2);
  EXPECT_EQ(s["price"], priceBefore);
  const int first = caseWithUnit(s);
  ASSERT_GE(first, 0);
  EXPECT_EQ(s["field"][static_cast<size_t>(first)]["unit"]["id"], 0);
  EXPECT_EQ(play.pref(("Unit_Case" + std::to_string(first)).c_str(), -1), 0);

  // Second tutorial: another kind-0 unit, then the merge that makes two stars.
  s = play.run("click start\nwait 2\nkey M\nwait 3\nclick collect-rewarded\nwait 4\nclick mystery-nothanks\nwait 2\nstate\n").at(0);
  EXPECT_EQ(s["tutorial"], 3);
  s = play.run("click buy\nwait 0.5\nstate\n").at(0);
  EXPECT_EQ(s["tutorial"], 4);
  EXPECT_EQ(play.pref("TutoMenu_2", 0), 1);
  const int a = caseWithUnit(s), b = caseWithUnit(s, a + 1);
  ASSERT_GE(b, 0);
  s = play.run("drag-case " + std::to_string(b) + " " + std::to_string(a) + "\nwait 0.5\nstate\n").at(0);
  EXPECT_EQ(s["tutorial"], 5);
  EXPECT_TRUE(s["field"][static_cast<size_t>(b)]["unit"].is_null());
  EXPECT_EQ(s["field"][static_cast<size_t>(a)]["unit"]["stars"], 2);
  EXPECT_EQ(play.pref(("Unit_StarsLevel" + std::to_string(a)).c_str(), 1), 2);
  EXPECT_EQ(play.pref(("Unit_Case" + std::to_string(b)).c_str(), 0), -1);
}

TEST_F(MenuPlayTest, BuyCarrySwapMergeSellAndTheNextRunRestoresTheField) {
  // A returning player past the tutorials, with coins to spend.
  {
    auto store = mb::PrefStore::open(dir.path());
    for (const char* key : {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2"}) store->setInt(key, 1);
    store->setFloat("TotalCurrencyKey", 5000.f);
    store->setInt("LM_CurrentLevel", 3);
  }
  json end;
  {
    Play play(dir.path());
    json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
    ASSERT_EQ(s["state"], "INITIAL_STATE");
    EXPECT_EQ(s["tutorial"], 0);
    const int price0 = s["price"].get<int>();

    // Buying: coins go down by the shown price, the price rises, "IndexPrice" follows.
    s = play.buy();
    EXPECT_NEAR(s["coins"].get<float>(), 5000.f - static_cast<float>(price0), 0.01f);
    EXPECT_GT(s["price"].get<int>(), price0);
    EXPECT_EQ(play.pref("IndexPrice", 0), 1);

    // Buy until two equal units stand on the field (or it fills up).
    for (int i = 0; i < 8 && freeCase(s) >= 0; ++i) s = play.buy();
    const json& field = s["field"];
    int x = -1, y = -1;
    for (size_t i = 0; i < field.size() && x < 0; ++i)
      for (size_t j = i + 1; j < field.size(); ++j)
        if (sameUnit(field[i]["unit"], field[j]["unit"])) {
          x = static_cast<int>(i);
          y = static_cast<int>(j);
          break;
        }
    ASSERT_GE(x, 0) << "no two equal units were bought: " << field.dump();
    const json merged = field[static_cast<size_t>(x)]["unit"];
    s = play.run("drag-case " + std::to_string(y) + " " + std::to_string(x) + "\nwait 0.5\nstate\n").at(0);
    EXPECT_TRUE(s["field"][static_cast<size_t>(y)]["unit"].is_null());
    EXPECT_EQ(s["field"][static_cast<size_t>(x)]["unit"]["stars"], merged["stars"].get<int>() + 1);
    EXPECT_EQ(play.pref(("Unit_Case" + std::to_string(y)).c_str(), 0), -1);

    // Swap two different units: both cases keep a unit and their keys swap.
    int p = caseWithUnit(s), q = -1;
    for (int i = p + 1; i < static_cast<int>(s["field"].size()); ++i)
      if (!s["field"][static_cast<size_t>(i)]["unit"].is_null() &&
          !sameUnit(s["field"][static_cast<size_t>(i)]["unit"], s["field"][static_cast<size_t>(p)]["unit"])) {
        q = i;
        break;
      }
    if (q >= 0) {
      const json up = s["field"][static_cast<size_t>(p)]["unit"], uq = s["field"][static_cast<size_t>(q)]["unit"];
      s = play.run("drag-case " + std::to_string(p) + " " + std::to_string(q) + "\nwait 0.5\nstate\n").at(0);
      EXPECT_TRUE(sameUnit(s["field"][static_cast<size_t>(q)]["unit"], up));
      EXPECT_TRUE(sameUnit(s["field"][static_cast<size_t>(p)]["unit"], uq));
      EXPECT_EQ(play.pref(("Unit_Case" + std::to_string(p)).c_str(), -1), uq["id"].get<int>());
    }

    // Sell one: its case empties and the coins rise by its price.
    const int sold = caseWithUnit(s);
    const float value = s["field"][static_cast<size_t>(sold)]["unit"]["price"].get<float>();
    const float before = s["coins"].get<float>();
    s = play.run("drag-bin " + std::to_string(sold) + "\nwait 1\nstate\n").at(0);
    EXPECT_TRUE(s["field"][static_cast<size_t>(sold)]["unit"].is_null());
    EXPECT_NEAR(s["coins"].get<float>(), before + value, 0.01f);
    EXPECT_EQ(play.pref(("Unit_Case" + std::to_string(sold)).c_str(), 0), -1);
    end = s;
  }
  Play again(dir.path());
  const json s = again.run("wait 2.5\nstate\n").at(0);
  // Kind, level and stars come back; sale values are recomputed from the current price step.
  auto army = [](json field) {
    for (json& c : field)
      if (!c["unit"].is_null()) c["unit"].erase("price");
    return field;
  };
  EXPECT_EQ(army(s["field"]), army(end["field"])) << "the next run stands the same army on the same cases";
  EXPECT_NEAR(s["coins"].get<float>(), end["coins"].get<float>(), 0.01f);
}

TEST_F(MenuPlayTest, TwoFullStarUnitsMergeIntoTheNextLevelAndItsPopUpShowsOnce) {
  {
    auto store = mb::PrefStore::open(dir.path());
    for (const char* key : {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2", "Unit_0_1"})
      store->setInt(key, 1);
    for (int c : {0, 1}) {
      store->setInt("Unit_Case" + std::to_string(c), 0);
      store->setInt("Unit_Level" + std::to_string(c), 1);
      store->setInt("Unit_StarsLevel" + std::to_string(c), 3);
    }
  }
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
  ASSERT_EQ(s["field"][0]["unit"]["stars"], 3);
  ASSERT_EQ(s["field"][1]["unit"]["stars"], 3);
  s = play.run("drag-case 1 0\nwait 0.5\nstate\n").at(0);
  EXPECT_TRUE(s["field"][1]["unit"].is_null());
  EXPECT_EQ(s["field"][0]["unit"]["level"], 2);
  EXPECT_EQ(s["field"][0]["unit"]["stars"], 1);
  EXPECT_EQ(s["popup"], "NewUnit") << "the first level-2 unit of its kind";
  EXPECT_EQ(play.pref("Unit_0_2", 0), 1);
  EXPECT_EQ(play.pref("Unit_Level0", 0), 2);
  EXPECT_EQ(play.pref("Unit_StarsLevel0", 0), 1);
  EXPECT_EQ(play.pref("Unit_Case1", 0), -1);
}

// The keys of every commit the store made while it was watched.
class CommitLog {
 public:
  explicit CommitLog(mb::PrefStore& store) : store_(store) {
    store_.onCommit([this](const std::vector<std::string>& keys) {
      commits_.emplace_back(keys.begin(), keys.end());
      all_.emplace_back(keys.begin(), keys.end());
    });
  }
  ~CommitLog() { store_.onCommit(nullptr); }
  // The commits since the last call.
  std::vector<std::set<std::string>> take() { return std::exchange(commits_, {}); }
  const std::vector<std::set<std::string>>& all() const { return all_; }

 private:
  mb::PrefStore& store_;
  std::vector<std::set<std::string>> commits_, all_;
};

std::set<std::string> caseKeys(int c) {
  const std::string n = std::to_string(c);
  return {"Unit_Case" + n, "Unit_Level" + n, "Unit_StarsLevel" + n};
}
bool holds(const std::set<std::string>& commit, const std::set<std::string>& keys) {
  return std::includes(commit.begin(), commit.end(), keys.begin(), keys.end());
}
std::string show(const std::vector<std::set<std::string>>& commits) {
  std::string out;
  for (const auto& c : commits) {
    out += "{";
    for (const auto& k : c) out += k + " ";
    out += "} ";
  }
  return out;
}

// Each player action that changes several keys (a unit's case, level and stars; a purchase's
// unit, coins and price index; both cases of a move, swap or merge; a sale's case and coins;
// an upgrade's coins and level; a won level's indices) saves them in one transaction, so no
// crash can leave half of it.
TEST_F(MenuPlayTest, EveryActionSavesItsKeysInOneTransaction) {
  {
    auto store = mb::PrefStore::open(dir.path());
    for (const char* key : {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2"})
      store->setInt(key, 1);
    store->setFloat("TotalCurrencyKey", 5000.f);
    store->setInt("LM_CurrentLevel", 3);
  }
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  CommitLog log(play.prefs());

  // A purchase: the new unit's case, the coins and the price index in one commit.
  for (int bought = 0; bought < 6 && freeCase(s) >= 0; ++bought) {
    const int into = freeCase(s);
    s = play.buy();
    const auto commits = log.take();
    const auto withPrice = std::count_if(commits.begin(), commits.end(),
                                         [](const auto& c) { return c.count("IndexPrice") > 0; });
    ASSERT_EQ(withPrice, 1) << show(commits);
    for (const auto& c : commits) {
      if (!c.count("IndexPrice")) continue;
      EXPECT_TRUE(c.count("TotalCurrencyKey")) << show(commits);
      EXPECT_TRUE(holds(c, caseKeys(into))) << "case " << into << ": " << show(commits);
    }
  }

  // A drop — merge, swap, move — saves both cases it touches in one commit.
  auto drop = [&](int from, int to) {
    s = play.run("drag-case " + std::to_string(from) + " " + std::to_string(to) + "\nwait 0.5\nstate\n")
            .at(0);
    const auto commits = log.take();
    ASSERT_EQ(commits.size(), 1u) << from << " -> " << to << ": " << show(commits);
    EXPECT_TRUE(holds(commits[0], caseKeys(from))) << show(commits);
    EXPECT_TRUE(holds(commits[0], caseKeys(to))) << show(commits);
  };
  // The first pair of cases whose units are equal (or differ), as x < y; -1 when none.
  auto pair = [&](bool equal) {
    const json& field = s["field"];
    for (int i = 0; i < static_cast<int>(field.size()); ++i)
      for (int j = i + 1; j < static_cast<int>(field.size()); ++j) {
        const json &a = field[static_cast<size_t>(i)]["unit"], &b = field[static_cast<size_t>(j)]["unit"];
        if (!a.is_null() && !b.is_null() && sameUnit(a, b) == equal) return std::make_pair(i, j);
      }
    return std::make_pair(-1, -1);
  };
  const auto [x, y] = pair(true);
  ASSERT_GE(x, 0) << "no two equal units were bought: " << s["field"].dump();
  {
    SCOPED_TRACE("merge");
    drop(y, x);
    EXPECT_TRUE(s["field"][static_cast<size_t>(y)]["unit"].is_null());
  }
  const auto [p, q] = pair(false);
  ASSERT_GE(p, 0) << "no two different units stand on the field: " << s["field"].dump();
  {
    SCOPED_TRACE("swap");
    drop(p, q);
  }
  {
    SCOPED_TRACE("move to a free case");
    drop(x, freeCase(s));
  }

  // A sale: the emptied case and the coins.
  const int sold = caseWithUnit(s);
  s = play.run("drag-bin " + std::to_string(sold) + "\nwait 1\nstate\n").at(0);
  auto commits = log.take();
  ASSERT_EQ(commits.size(), 1u) << show(commits);
  EXPECT_TRUE(holds(commits[0], caseKeys(sold)));
  EXPECT_TRUE(commits[0].count("TotalCurrencyKey")) << show(commits);

  // A hero upgrade bought through the real hero: the coins and the upgrade's level.
  Hero* hero = Hero::instance.get();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->TryLevelUpUpgrade(Hero::typeUpgrade::Damage, false));
  commits = log.take();
  ASSERT_EQ(commits.size(), 1u) << show(commits);
  EXPECT_TRUE(commits[0].count("TotalCurrencyKey")) << show(commits);
  EXPECT_EQ(commits[0].size(), 2u) << show(commits);

  // A won level: the level number with the world's level index.
  s = play.run("click start\nwait 2\nkey M\nwait 3\nstate\n").at(0);
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  commits = log.take();
  const auto won =
      std::find_if(commits.begin(), commits.end(), [](const auto& c) { return c.count("LM_CurrentLevel"); });
  ASSERT_NE(won, commits.end()) << show(commits);
  EXPECT_TRUE(won->count("Key_LevelIndex")) << show(commits);

  // And over the whole session no commit ever held part of a case's three keys.
  for (const auto& c : log.all())
    for (int i = 0; i < static_cast<int>(s["field"].size()); ++i) {
      const std::set<std::string> keys = caseKeys(i);
      const auto n =
          std::count_if(keys.begin(), keys.end(), [&](const std::string& k) { return c.count(k) > 0; });
      EXPECT_TRUE(n == 0 || n == 3) << "case " << i << " half saved: " << show({c});
    }
}

}  // namespace
