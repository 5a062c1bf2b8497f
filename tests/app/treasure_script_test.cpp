// The treasure room driven by script from the game scene: in by the menu's road, chests
// opened, back home, and what the room gave still there in the game scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

// Each test stores its player before it creates the PlaySession, so that the session starts with
// those values.
class TreasureScriptTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
  // A returning player at level 5 with `keys` keys on the road.
  void player(int keys) {
    mb::test::storeReturningPlayer(dir.path(), 5);
    mb::test::storeInts(dir.path(), {{"CurrentTreasureKeyNumber", keys}});
  }
  // Shortens the ad countdown to 2 seconds: a script that waits 2.5 before closing a video has sat
  // through it, one that waits 0.5 has not.
  static mb::app::SessionConfig config(const std::filesystem::path& dataDir) {
    mb::app::SessionConfig c{dataDir, 7, true};
    c.services.adCountdownSeconds = 2;
    return c;
  }
  // Reads the running session's own store. A key that was never written reads as 0, the same as a
  // hat not owned.
  static int pref(PlaySession& play, const std::string& key) {
    return play.session().engine().prefs().getInt(key, 0);
  }
};

TEST_F(TreasureScriptTest, InByTheFullRoadOpenChestsHomeAndTheWinningsStay) {
  player(3);
  PlaySession play(config(dir.path()));
  json s = play.state("ads unavailable\nwait 2.5\n");
  ASSERT_EQ(s["scene"], "Game");
  const double coinsBefore = s["coins"].get<double>();
  EXPECT_TRUE(s["chests"].is_null()) << "no chests outside the room";

  s = play.state("click chest-room\nwait 0.5\n");
  ASSERT_EQ(s["scene"], "TreasureRoom");
  EXPECT_EQ(s["panel"], "TREASURE_ROOM");
  EXPECT_EQ(s["keys"], json({{"count", 3}, {"max", 3}}));
  ASSERT_EQ(s["chests"].size(), 6u);
  int skin = -1;
  // Looks for the hat's chest instead of assuming its place, and makes sure that all chests start
  // closed.
  for (size_t i = 0; i < s["chests"].size(); ++i) {
    EXPECT_FALSE(s["chests"][i]["open"].get<bool>());
    if (s["chests"][i]["type"] == "Skin") skin = static_cast<int>(i);
  }
  ASSERT_GE(skin, 0) << "a hat is left to win: " << s["chests"].dump();
  const std::string hat = s["chests"][static_cast<size_t>(skin)]["hat"].get<std::string>();

  // The hat's chest and two more.
  double won = 0;
  // Button names count from 1 and the JSON array from 0: a hat at index 2 is opened with chest-3.
  std::string lines = "click chest-" + std::to_string(skin + 1) + "\nwait 1\n";
  // Takes the first two chests that do not hold the hat, so with the hat at index 0 these are
  // chest-2 and chest-3. Their coins are added up from the state read before anything was opened.
  for (int i = 0, more = 0; more < 2; ++i) {
    if (i == skin) continue;
    lines += "click chest-" + std::to_string(i + 1) + "\nwait 1\n";
    won += s["chests"][static_cast<size_t>(i)]["coins"].get<double>();
    ++more;
  }
  s = play.state(lines);
  EXPECT_EQ(s["keys"]["count"], 0);
  // The hat's chest is not in the sum, so it must pay no coins.
  EXPECT_DOUBLE_EQ(s["coins"].get<double>(), coinsBefore + won);
  EXPECT_EQ(pref(play, "SHOP_" + hat), 1);

  // Out of keys, declined: the game scene again, with the coins and the hat kept.
  s = play.state("wait 3\nclick no-thanks\nwait 1.5\n");
  ASSERT_EQ(s["scene"], "Game");
  EXPECT_EQ(s["state"], "INITIAL_STATE");
  EXPECT_TRUE(s["chests"].is_null());
  EXPECT_DOUBLE_EQ(s["coins"].get<double>(), coinsBefore + won);
  EXPECT_EQ(s["keys"], json({{"count", 0}, {"max", 3}}));
  EXPECT_EQ(pref(play, "SHOP_" + hat), 1) << "the won hat stays owned";
}

// One key is too few for the plain way in. The script closes the first video too early, sits
// through the second to get in with a full set of three, and watches a third inside once those are
// spent.
TEST_F(TreasureScriptTest, VideosLetAPlayerInEarlyAndGiveMoreKeysInside) {
  player(1);
  PlaySession play(config(dir.path()));
  json s = play.state("ads ready\nwait 2.5\n");
  ASSERT_EQ(s["scene"], "Game");
  ASSERT_TRUE(s["pushAd"].get<bool>());
  // Closed early, the video gives nothing.
  s = play.state("click chest-room-ad\nwait 0.5\nads close\nwait 0.5\n");
  EXPECT_EQ(s["scene"], "Game");
  EXPECT_EQ(s["keys"]["count"], 1);
  s = play.state("click chest-room-ad\nwait 2.5\nads close\nwait 1\n");
  ASSERT_EQ(s["scene"], "TreasureRoom");
  EXPECT_EQ(s["keys"]["count"], 3);
  EXPECT_FALSE(s["pushAd"].get<bool>()) << "the menu's push ad stays in the menu";

  s = play.state("click chest-1\nwait 1\nclick chest-2\nwait 1\nclick chest-3\nwait 1.5\n");
  ASSERT_EQ(s["keys"]["count"], 0);
  // The keys are at 0 here, so the video gives a full set again, enough for the three chests still
  // closed.
  s = play.state("click more-keys\nwait 2.5\nads close\nwait 0.5\n");
  EXPECT_EQ(s["keys"]["count"], 3);
  // Read while still in the room, before going home could have saved it.
  EXPECT_EQ(pref(play, "CurrentTreasureKeyNumber"), 3) << "kept as soon as they are given";
  s = play.state("click chest-4\nwait 1\nclick chest-5\nwait 1\nclick chest-6\nwait 1.5\n");
  // Three keys from the way in and three from the video open all six chests.
  for (const json& chest : s["chests"]) EXPECT_TRUE(chest["open"].get<bool>());
  s = play.state("click home\nwait 1.5\n");
  EXPECT_EQ(s["scene"], "Game");
  EXPECT_TRUE(s["pushAd"].get<bool>()) << "and shows there again";
}

}  // namespace
