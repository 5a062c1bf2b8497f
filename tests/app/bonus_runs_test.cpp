// A bonus started in one run of the game is still running in the next (its timer file), and
// ends after its duration when the wall clock is moved by script.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/BonusManager.h"
#include "support/play_session.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

TEST(BonusRuns, ABonusOutlivesTheRunAndEndsWhenTheClockPassesItsEnd) {
  mb::test::TempDir dir("mb-bonus-runs");
  mb::test::storeReturningPlayer(dir.path(), 6);
  {
    mb::test::PlaySession first(dir.path());
    nlohmann::json s = first.state("wait 1\n");
    EXPECT_TRUE(s["bonuses"]["autoHero"].is_null());
    ASSERT_TRUE(BonusManager::instance);
    BonusManager::instance->ActivateEffectBonus(ID_Bonus::autoHero);
    s = first.state("wait 0.5\n");
    EXPECT_EQ(s["bonuses"]["autoHero"], 300);
  }  // the run ends
  mb::test::PlaySession second(dir.path());
  nlohmann::json s = second.state("wait 1\n");
  ASSERT_TRUE(s["bonuses"]["autoHero"].is_number());
  EXPECT_GE(s["bonuses"]["autoHero"].get<int>(), 290);
  EXPECT_LE(s["bonuses"]["autoHero"].get<int>(), 300);
  EXPECT_TRUE(s["bonuses"]["fireRateUp"].is_null());
  s = second.state("clock +200\nwait 0.2\n");
  EXPECT_LE(s["bonuses"]["autoHero"].get<int>(), 100);
  s = second.state("clock +101\nwait 0.2\n");
  EXPECT_TRUE(s["bonuses"]["autoHero"].is_null()) << "over in the menu at once";
}

}  // namespace
