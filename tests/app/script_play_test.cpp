// Scripts against the real game scene: what `state` says of the base after a lost fight and
// of an interstitial on screen, and the finger commands while an ad covers the game.
#include <gtest/gtest.h>

#include "flow/GameManager_Game.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

// A returning player past the tutorials, at `level`, with no army.
void returningPlayer(const std::filesystem::path& dir, int level) {
  mb::test::storeInts(dir, {{"FirstLaunchGame", 1},
                            {"TutoMenu", 1},
                            {"TutoMenu_2", 1},
                            {"TutoGamePlay_2", 1},
                            {"FirstEndless", 1},
                            {"FirstTimeUpgade", 1},
                            {"LM_CurrentLevel", level}});
}

class ScriptPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

TEST_F(ScriptPlayTest, AfterALostFightTheBaseLifeReadsZeroNotBelow) {
  returningPlayer(dir.path(), 20);  // far too strong a wave for an empty field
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
}

}  // namespace
