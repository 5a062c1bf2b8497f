// The loading screen in front of the real game scene: how soon a returning player can play.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// The loading screen lets the game scene in when its wait ends; the menu then takes input
// on its very first frame, and all of it within a second of game time from the start.
TEST(LoadingScreen, AReturningPlayersMenuTakesInputWithinASecond) {
  mb::test::TempDir dir;
  mb::test::storeReturningPlayer(dir.path(), 3);
  mb::test::PlaySession play(dir.path());
  json s = play.session().state();
  ASSERT_EQ(s["scene"], "Loading");
  auto menuUp = [](const json& st) { return st["scene"] == "Game" && st["panel"] == "TITLE_SCREEN"; };
  for (int i = 0; i < 600 && !menuUp(s); ++i) {
    ASSERT_FALSE(play.run("frames 1\n").failed());
    s = play.session().state();
  }
  ASSERT_TRUE(menuUp(s)) << s.dump();
  EXPECT_LE(s["time"].get<double>(), 1.0) << "the title shows, then the menu, within a second";
  EXPECT_EQ(s["state"], "INITIAL_STATE");

  const mb::test::PlaySession::Chunk started = play.run("click start\nwait 0.1\nstate\n");
  ASSERT_FALSE(started.failed()) << started.failure;
  ASSERT_EQ(started.printed.size(), 1u);
  EXPECT_EQ(started.printed[0]["state"], "IN_GAME") << "the first menu frame's start button works";
  EXPECT_EQ(started.printed[0]["panel"], "GAMEPLAY");
}

}  // namespace
