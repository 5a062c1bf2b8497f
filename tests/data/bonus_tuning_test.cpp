// The bonuses' authored numbers: read from their file, and a number out of its range is one
// line and its default.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "data/BonusData.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

// Reads the real data file, so an edit to the shipped numbers that leaves these bounds fails here.
TEST(BonusTuning, TheShippedNumbersArePlayable) {
  const BonusTuning t = LoadBonusTuning();
  EXPECT_GE(t.levelStartProposal, 2);
  EXPECT_GE(t.timeStayVisible, 3.f) << "long enough to see and tap";
  // The pair is a shortest and a longest pause, so the first must not exceed the second.
  EXPECT_LE(t.timer_Between_Proposal_Widget[0], t.timer_Between_Proposal_Widget[1]);
  ASSERT_EQ(t.listBonus.size(), 3u);
  for (const BonusEntryData& e : t.listBonus) {
    // Long enough to outlast a fight, short enough that a video buys a boost, not a career.
    EXPECT_GE(e.secondsToCompleteEvent, 60) << e.ID;
    EXPECT_LE(e.secondsToCompleteEvent, 600) << e.ID;
  }
}

TEST(BonusTuning, NumbersOutOfRangeFallBackWithOneLineEach) {
  struct Case {
    const char* what;
    nlohmann::json change;
    const char* logged;
  };
  // Each row changes a single setting and names the text its one error line must contain. The
  // pause has two rows because 30 to 10 is in the wrong order, while 0 to 0 is in order but too
  // short.
  const Case cases[] = {
      {"a pause running backwards",
       {{"timer_Between_Proposal_Widget", {30, 10}}},
       "timer_Between_Proposal_Widget"},
      {"no pause at all", {{"timer_Between_Proposal_Widget", {0, 0}}}, "timer_Between_Proposal_Widget"},
      {"an offer that never stays", {{"timeStayVisible", 0}}, "timeStayVisible"},
      {"a chance past 100", {{"chanceToVisible", 101}}, "chanceToVisible"},
      {"a bonus of no duration",
       {{"listBonus", {{{"ID", "autoHero"}, {"timerName", "A"}, {"secondsToCompleteEvent", 0}}}}},
       "lasts 0 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mb::test::TempDir dir("mb-bonus-tuning");
    nlohmann::json j = nlohmann::json::object();
    j.update(c.change);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "bonus.json") << j.dump();
    mb::assets::setRoot(dir.path());
    // A fresh capture for each row starts the count at zero.
    mb::LogCapture logs;
    const BonusTuning t = LoadBonusTuning();
    // Put back right after loading, before any check, so later tests read the real assets again.
    mb::assets::resetRoot();
    const BonusTuning defaults;
    EXPECT_EQ(logs.count(mb::LogLevel::Error, c.logged), 1);
    // Settings the file leaves out take their defaults too, so all three can be compared in each
    // row.
    EXPECT_EQ(t.timer_Between_Proposal_Widget, defaults.timer_Between_Proposal_Widget);
    EXPECT_EQ(t.timeStayVisible, defaults.timeStayVisible);
    EXPECT_EQ(t.chanceToVisible, defaults.chanceToVisible);
    for (const BonusEntryData& e : t.listBonus) EXPECT_GE(e.secondsToCompleteEvent, 1);
  }
}

}  // namespace
