// The balance report: its figures from known careers, a real small run through the binary
// (careers in child processes, balance.json and balance.png in the current folder), and the
// command line it refuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/balance_report.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// The coin figures grow with the attempt number while both powers depend on the level alone.
// Attempt 5 thus leaves 55 coins, and a level's mean power is the same whichever of its tries are
// counted. Each attempt carries one video, so a sum of ads is also a count of attempts.
json attempt(int n, int level, bool won, const char* mode = "Normal", json bought = json::array()) {
  return {{"attempt", n},         {"level", level},      {"mode", mode},          {"result", won ? "success" : "game_over"},
          {"coinsBefore", 10 * n}, {"coinsAfter", 10 * n + 5}, {"ads", 1},       {"seconds", 150.0},
          {"kills", 3},           {"armyPower", 100.0 * level}, {"wavePower", 40.0 * level}, {"bought", bought}};
}

TEST(BalanceReport, ReadsFirstTriesAttemptsAndPaceFromTheCareersLines) {
  // Career 1 needs three tries on level 2 with an endless run between; career 2 wins each first try.
  std::vector<mb::app::BalanceCareer> careers(2);
  careers[0].seed = 1;
  // The endless run is put on level 2, between that level's losses and its win, so counting it as
  // a try would raise the career's three tries to four.
  careers[0].attempts = {attempt(1, 1, true, "Normal", json::array({0, 1})), attempt(2, 2, false),
                         attempt(3, 2, false), attempt(4, 2, false, "Endless"), attempt(5, 2, true),
                         attempt(6, 3, true)};
  careers[1].seed = 2;
  careers[1].attempts = {attempt(1, 1, true, "Normal", json::array({0})), attempt(2, 2, true), attempt(3, 3, true)};
  const auto report = mb::app::balanceReport(careers, 3, true);

  EXPECT_EQ(report["runs"], 2);
  EXPECT_EQ(report["ads"], "ready");
  const auto& rows = report["perLevel"];
  ASSERT_EQ(rows.size(), 3u);
  struct Row {
    int level;
    double rate, attemptsMean;
    int attemptsMax;
    double ads;
  };
  // Level 2 by hand: first tries are one loss and one win, so 0.5; tries are 3 and 1, so a mean of
  // 2 and a maximum of 3. Videos do include the endless run: 4 for career 1 and 1 for career 2, so
  // 5 / 2 = 2.5.
  for (const Row& r : {Row{1, 1.0, 1.0, 1, 1.0}, Row{2, 0.5, 2.0, 3, 2.5}, Row{3, 1.0, 1.0, 1, 1.0}}) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    // Rows stand in level order from level 1, and the size assertion above keeps this index within
    // the array.
    const auto& row = rows[static_cast<size_t>(r.level - 1)];
    EXPECT_EQ(row["careers"], 2);
    EXPECT_DOUBLE_EQ(row["firstTryWinRate"].get<double>(), r.rate) << "an endless run is no try at the level";
    EXPECT_DOUBLE_EQ(row["attemptsMean"].get<double>(), r.attemptsMean);
    EXPECT_EQ(row["attemptsMax"], r.attemptsMax);
    EXPECT_DOUBLE_EQ(row["ads"].get<double>(), r.ads) << "every attempt's videos on the level, per career";
    EXPECT_DOUBLE_EQ(row["armyPower"].get<double>(), 100.0 * r.level);
    EXPECT_DOUBLE_EQ(row["wavePower"].get<double>(), 40.0 * r.level);
  }
  // The bought ids become string keys with a count over both careers: id 0 was bought by each, id
  // 1 by career 1 alone.
  EXPECT_EQ(rows[0]["bought"], json({{"0", 2}, {"1", 1}}));
  // Career 1 wins level 2 on attempt 5 and career 2 on attempt 2, so the mean is 40. Taking the
  // first tries instead would give 25.
  EXPECT_DOUBLE_EQ(rows[1]["coinsAfter"].get<double>(), (55.0 + 25.0) / 2) << "the balance the winning try left";

  const auto& s = report["summary"];
  EXPECT_EQ(s["cliffs"], json::array({2})) << "level 2 sits 50 points under its neighbours";
  EXPECT_EQ(s["mostAttempts"], json({{"attempts", 3}, {"level", 2}}));
  EXPECT_EQ(s["careersReachingLastLevel"], 2);
  EXPECT_EQ(report["careers"][0]["endless"].size(), 1u);
  EXPECT_EQ(report["careers"][0]["highestLevelWon"], 3);
  EXPECT_TRUE(report["careers"][0]["failure"].is_null());
}

// Level 2 has two losses and no win here, so its figures must come from the tries themselves and
// not wait for a win to close them.
TEST(BalanceReport, ACareerThatNeverWinsItsLevelCountsItsTriesAndIsNotAtTheEnd) {
  std::vector<mb::app::BalanceCareer> careers(1);
  careers[0].seed = 1;
  careers[0].attempts = {attempt(1, 1, true), attempt(2, 2, false), attempt(3, 2, false)};
  careers[0].failure = "the attempt cap was reached";
  const auto report = mb::app::balanceReport(careers, 3, false);
  EXPECT_EQ(report["ads"], "unavailable");
  EXPECT_EQ(report["perLevel"][1]["attemptsMax"], 2);
  EXPECT_DOUBLE_EQ(report["perLevel"][1]["firstTryWinRate"].get<double>(), 0.0);
  // A level that was not reached still has its row, with a count of zero, so the rows can be
  // indexed by level up to the last one asked for.
  EXPECT_EQ(report["perLevel"][2]["careers"], 0) << "nobody played level 3";
  EXPECT_EQ(report["summary"]["careersReachingLastLevel"], 0);
  EXPECT_EQ(report["careers"][0]["failure"], "the attempt cap was reached");
}

TEST(BalanceReport, ARealRunWritesItsJsonAndPictureInTheCurrentFolder) {
  mb::test::TempDir dir;
  mb::test::ProcessOptions options;
  // The program writes its two files into its current folder, so it is started inside the
  // temporary one.
  options.workingDir = dir.path().string();
  options.timeoutSeconds = 300;
  const auto run = mb::test::runProcess({MB_GAME_BINARY, "--balance", "2", "3", "--set", "ads=unavailable"}, options);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("balance: 2 careers to level 3 (ads unavailable)"), std::string::npos) << run.out;

  std::ifstream in(dir / "balance.json");
  ASSERT_TRUE(in) << "balance.json is written";
  // With exceptions turned off, malformed text gives a discarded value, which the assertion below
  // reports as an ordinary test failure.
  const json report = json::parse(in, nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  EXPECT_EQ(report["runs"], 2);
  EXPECT_EQ(report["levels"], 3);
  EXPECT_EQ(report["ads"], "unavailable");
  ASSERT_EQ(report["perLevel"].size(), 3u);
  for (const auto& row : report["perLevel"]) {
    SCOPED_TRACE(row.dump());
    for (const char* field : {"firstTryWinRate", "attemptsMean", "attemptsMax", "coinsBefore", "coinsAfter",
                              "armyPower", "wavePower", "bought", "ads"})
      EXPECT_TRUE(row.contains(field)) << field;
    EXPECT_EQ(row["careers"], 2) << "both careers play every level";
    EXPECT_EQ(row["ads"], 0.0) << "no video without ads";
  }
  ASSERT_EQ(report["careers"].size(), 2u);
  for (const auto& c : report["careers"]) {
    EXPECT_EQ(c["highestLevelWon"], 3) << c.dump();
    EXPECT_TRUE(c["failure"].is_null()) << c.dump();
  }
  // Different seeds show that the second career is not a replay of the first.
  EXPECT_NE(report["careers"][0]["seed"], report["careers"][1]["seed"]);

  std::ifstream png(dir / "balance.png", std::ios::binary);
  ASSERT_TRUE(png) << "balance.png is written";
  // The buffer starts as zero bytes, so a file shorter than eight bytes leaves some of them in
  // place and fails the comparison.
  std::string head(8, '\0');
  png.read(head.data(), 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
}

// A refusal means exit status 2 and exactly one newline on the error stream, so a usage text
// printed after the message would fail the test.
TEST(BalanceReport, ABadCountIsOneLineAndAUsageError) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The cases are zero, a word, a negative number, a missing second value and a clash with another
  // mode. The "-1" has to be read as the LEVELS value, since the message expected is the one about
  // its range.
  for (const Case& c : {Case{{"--balance", "0", "3"}, "RUNS from 1"}, Case{{"--balance", "two", "3"}, "'two'"},
                        Case{{"--balance", "2", "-1"}, "LEVELS from 1"}, Case{{"--balance", "2"}, "two values"},
                        Case{{"--balance", "2", "3", "--autoplay", "4"}, "cannot be used with --autoplay"}}) {
    std::vector<std::string> argv = {MB_GAME_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.says);
    const auto run = mb::test::runProcess(argv);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
