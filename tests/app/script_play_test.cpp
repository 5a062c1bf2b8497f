// Scripts against the real game scene: what `state` says of the base after a lost fight and
// of an interstitial on screen, and the finger commands while an ad covers the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/GameManager_Game.h"
#include "support/play_session.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

class ScriptPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

TEST_F(ScriptPlayTest, AfterALostFightTheBaseLifeReadsZeroNotBelow) {
  mb::test::storeReturningPlayer(dir.path(), 20);  // far too strong a wave for an empty field
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\nclick start\nwait 2\n");
  ASSERT_EQ(s["state"], "IN_GAME");
  EXPECT_GT(s["life"].get<int>(), 0);
  for (int i = 0; i < 30 && s["state"] == "IN_GAME"; ++i) s = play.state("wait 2\n");
  ASSERT_EQ(s["state"], "GAME_OVER");
  const GameManager_Game* gm = GameManager_Game::Get();
  ASSERT_NE(gm, nullptr);
  ASSERT_LT(gm->currentLifeCount, 0) << "the last blow overshoots; the report must not follow it";
  EXPECT_EQ(s["life"], 0);
  ASSERT_TRUE(s.contains("hero"));
  EXPECT_TRUE(s["hero"].is_null()) << "the hero falls with its base: " << s["hero"].dump();
}

// A player at level 4 with three kind-0 soldiers on cases 0 to 2 (one, two and one stars),
// whose every won level is followed by an interstitial (after the plain collect, which the
// wheel offers a few seconds into the success screen).
class AdOverMenuTest : public ScriptPlayTest {
 protected:
  AdOverMenuTest() {
    mb::test::storeReturningPlayer(dir.path(), 4);
    mb::test::storeInts(dir.path(), {{"Unit_0_1", 1}});
    for (int c = 0; c < 3; ++c)
      mb::test::storeInts(dir.path(), {{("Unit_Case" + std::to_string(c)).c_str(), 0},
                                       {("Unit_Level" + std::to_string(c)).c_str(), 1},
                                       {("Unit_StarsLevel" + std::to_string(c)).c_str(), c == 1 ? 2 : 1}});
  }
  static mb::app::SessionConfig config(const std::filesystem::path& dataDir) {
    mb::app::SessionConfig c{dataDir, 7, true};
    c.services.ads = "ready";
    c.services.interstitialFromLevel = 1;
    c.services.interstitialEveryLevels = 1;
    c.services.adCountdownSeconds = 5;
    return c;
  }
  // Wins the fight (developer key) and collects: the interstitial comes up over the result
  // screen and the gift gauge that follows it.
  static json winAndCollect(PlaySession& play) {
    return play.state("click start\nwait 2\nkey M\nwait 7\nclick collect\nwait 3\n");
  }
  static int stars(const json& s, int c) {
    return s["field"][static_cast<size_t>(c)]["unit"]["stars"].get<int>();
  }
};

TEST_F(AdOverMenuTest, FingerCommandsWorkWithNoAdAndAreRefusedWhileOneCoversTheMenu) {
  PlaySession play(config(dir.path()));
  json s = play.state("wait 2.5\n");
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  EXPECT_TRUE(s.contains("ad"));
  EXPECT_TRUE(s["ad"].is_null());
  EXPECT_EQ(s["field"][0]["unit"]["class"], "Unit_1") << "a pistol soldier fights with the plain class";

  // No ad: the commands act as before (a swap, a sale, a tap on the field).
  s = play.state("drag-case 1 0\nwait 0.5\n");
  ASSERT_EQ(stars(s, 0), 2) << "swapped";
  ASSERT_EQ(stars(s, 1), 1);
  s = play.state("drag-bin 2\nwait 1\ntap 540 1500\n");
  ASSERT_TRUE(s["field"][2]["unit"].is_null()) << "sold";
  EXPECT_TRUE(s["ad"].is_null());

  s = winAndCollect(play);
  ASSERT_EQ(s["panel"], "MYSTERY");
  ASSERT_EQ(s["ad"], "level_win");
  const json field = s["field"];
  for (const char* line : {"drag-case 1 0", "drag-bin 0", "tap 540 960"}) {
    SCOPED_TRACE(line);
    const PlaySession::Chunk refused = play.run(std::string(line) + "\nstate\n");
    EXPECT_TRUE(refused.failed());
    EXPECT_EQ(refused.failure, "play.script:1: an ad is on screen");
    EXPECT_TRUE(refused.printed.empty()) << "nothing runs after the refused line";
  }
  s = play.state("wait 1\n");
  EXPECT_EQ(s["field"], field) << "the refused commands touched nothing";
  EXPECT_EQ(s["ad"], "level_win");
  EXPECT_NE(play.run("tap 2000 10\n").failure.find("canvas coordinates"), std::string::npos)
      << "a malformed line says what is wrong with it first";

  // The close button, once the countdown has run out, takes the ad away; the finger is back.
  s = play.state("wait 2\nclick AdClose\n");
  EXPECT_TRUE(s["ad"].is_null());
  s = play.state("click mystery-nothanks\nwait 2\n");
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  s = play.state("drag-case 1 0\nwait 0.5\n");
  EXPECT_EQ(stars(s, 0), 1) << "swapped back";
  EXPECT_EQ(stars(s, 1), 2);

  // The next won level brings another; `ads close` takes it away at any time.
  s = winAndCollect(play);
  ASSERT_EQ(s["ad"], "level_win");
  s = play.state("ads close\n");
  EXPECT_TRUE(s["ad"].is_null());
  EXPECT_FALSE(play.run("tap 540 960\n").failed());
}

TEST_F(AdOverMenuTest, TheGameProgramStopsWithStatusTwoOnAFingerCommandUnderAnAd) {
  const auto r = mb::test::runProcess(
      {MB_GAME_BINARY, "--headless", "--data-dir", dir.path().string(), "--set", "ads=ready", "--set",
       "interstitialFromLevel=1", "--set", "interstitialEveryLevels=1", "--script", "-"},
      {.input = "wait 2.5\nclick start\nwait 2\nkey M\nwait 7\nclick collect\nwait 3\nstate\ndrag-case 1 "
                "0\nstate\n"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("stdin:9: an ad is on screen"), std::string::npos) << r.err;
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_EQ(json::parse(r.out)["ad"], "level_win");
}

}  // namespace
