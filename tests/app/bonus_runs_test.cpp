// A bonus started in one run of the game is still running in the next (its timer file), and
// ends after its duration when the wall clock is moved by script.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

#include "data/BonusData.h"
#include "economy/BonusManager.h"
#include "platform/files.h"
#include "platform/time.h"
#include "support/play_session.h"
#include "support/process.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

TEST(BonusRuns, ABonusOutlivesTheRunAndEndsWhenTheClockPassesItsEnd) {
  mb::test::TempDir dir("mb-bonus-runs");
  mb::test::storeReturningPlayer(dir.path(), 6);
  // The authored length of the hero's automatic fire, in seconds.
  const int length = LoadBonusTuning().listBonus.front().secondsToCompleteEvent;
  ASSERT_GT(length, 20);
  {
    mb::test::PlaySession first(dir.path());
    first.session().engine().clock().pin(std::chrono::system_clock::now());
    nlohmann::json s = first.state("wait 1\n");
    EXPECT_TRUE(s["bonuses"]["autoHero"].is_null());
    ASSERT_TRUE(BonusManager::instance);
    BonusManager::instance->ActivateEffectBonus(ID_Bonus::autoHero);
    s = first.state("wait 0.5\n");
    EXPECT_EQ(s["bonuses"]["autoHero"], length);
  }  // the run ends
  mb::test::PlaySession second(dir.path());
  second.session().engine().clock().pin(std::chrono::system_clock::now());
  nlohmann::json s = second.state("wait 1\n");
  ASSERT_TRUE(s["bonuses"]["autoHero"].is_number());
  EXPECT_GE(s["bonuses"]["autoHero"].get<int>(), length - 10);
  EXPECT_LE(s["bonuses"]["autoHero"].get<int>(), length);
  EXPECT_TRUE(s["bonuses"]["fireRateUp"].is_null());
  s = second.state("clock +" + std::to_string(length - 20) + "\nwait 0.2\n");
  EXPECT_LE(s["bonuses"]["autoHero"].get<int>(), 20);
  s = second.state("clock +21\nwait 0.2\n");
  EXPECT_TRUE(s["bonuses"]["autoHero"].is_null()) << "over in the menu at once";
}

// The program itself, twice on one folder: what `state` prints of a bonus in each run.
TEST(BonusRuns, TheProgramKeepsABonusAcrossRunsAndWritesEveryTimerWhenItEnds) {
  // The fire-rate bonus's authored length, in seconds.
  const int length = LoadBonusTuning().listBonus.at(1).secondsToCompleteEvent;
  mb::test::TempDir dir("mb-bonus-binary");
  const auto data = dir / "data";
  mb::test::storeReturningPlayer(data, 6);
  {
    mb::DataFiles files(data);
    ASSERT_TRUE(files.write("/Timer_BonusFireRate.txt",
                            nlohmann::json{{"timerName", "BonusFireRate"},
                                           {"timerActivate", true},
                                           {"nextEpochTime", mb::WallClock().nowSeconds() + length}}
                                .dump()));
  }
  auto run = [&](const std::string& lines) {
    const auto script = dir / "run.script";
    std::ofstream(script) << lines;
    const mb::test::ProcessResult r = mb::test::runProcess(
        {MB_GAME_BINARY, "--headless", "--data-dir", data.string(), "--script", script.string()}, {});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> states;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);)
      if (!line.empty()) states.push_back(nlohmann::json::parse(line));
    return states;
  };
  auto first = run("wait 1\nstate\n");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(first[0]["bonuses"]["fireRateUp"].is_number()) << first[0].dump();
  EXPECT_GE(first[0]["bonuses"]["fireRateUp"].get<int>(), length - 20);
  // Every timer of the scene wrote its file as the run ended, the stopped ones too.
  mb::DataFiles files(data);
  for (const char* name : {"/Timer_Endless.txt", "/Timer_BonusAutoHero.txt", "/Timer_BonusCurrency.txt"}) {
    SCOPED_TRACE(name);
    const auto saved = nlohmann::json::parse(files.read(name).value_or("{}"));
    EXPECT_EQ(saved["timerActivate"], false);
  }
  EXPECT_EQ(nlohmann::json::parse(files.read("/Timer_BonusFireRate.txt").value_or("{}"))["timerActivate"],
            true);

  auto second = run("wait 1\nstate\nclock +" + std::to_string(length + 1) + "\nwait 0.2\nstate\n");
  ASSERT_EQ(second.size(), 2u);
  EXPECT_TRUE(second[0]["bonuses"]["fireRateUp"].is_number()) << "still running in the next run";
  EXPECT_TRUE(second[1]["bonuses"]["fireRateUp"].is_null()) << "over once the clock passed its end";
}

}  // namespace
