// The game program itself, started as a player or a script would start it.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

using test::ChildProcess;
using test::ProcessOptions;
using test::runProcess;

class RunnerTest : public ::testing::Test {
 protected:
  test::ProcessResult game(std::vector<std::string> args, ProcessOptions options = {}) {
    args.insert(args.begin(), MB_GAME_BINARY);
    return runProcess(args, options);
  }
  std::string writeScript(const std::string& text) {
    const auto path = dir / "run.script";
    std::ofstream(path) << text;
    return path.string();
  }
  test::TempDir dir;
};

TEST_F(RunnerTest, HelpAndVersion) {
  const auto help = game({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  const auto version = game({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "merge-bastion " MB_VERSION "\n");
}

TEST_F(RunnerTest, WithoutADisplayItSuggestsHeadlessAndExitsWithTwo) {
  ProcessOptions o;
  o.env["DISPLAY"] = std::nullopt;
  o.env["WAYLAND_DISPLAY"] = std::nullopt;
  const auto r = game({"--data-dir", dir.path().string(), "--frames", "1"}, o);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--headless"), std::string::npos);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(RunnerTest, HeadlessScriptPrintsStateAndTheStoreOutlivesTheRun) {
  const std::string data = (dir / "data").string();
  const auto first = game({"--headless", "--data-dir", data, "--script", "-"},
                          {.input = "wait 4\nstate\nprefs LM_CurrentLevel\nquit\n"});
  ASSERT_EQ(first.status, 0) << first.err;
  std::istringstream lines(first.out);
  std::string stateLine, prefsLine;
  std::getline(lines, stateLine);
  std::getline(lines, prefsLine);
  const auto state = nlohmann::json::parse(stateLine);
  EXPECT_EQ(state["frame"], 240);
  EXPECT_EQ(state["scene"], "Game") << "the loading screen has opened the game";
  EXPECT_EQ(prefsLine, "null");
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db"));
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "log.txt"));
}

TEST_F(RunnerTest, FramesStopsARunAndABadScriptLineExitsWithTwo) {
  const std::string data = (dir / "data").string();
  const auto timed = game({"--headless", "--data-dir", data, "--frames", "90"});
  EXPECT_EQ(timed.status, 0) << timed.err;

  const auto bad = game({"--headless", "--data-dir", data, "--script", writeScript("state\n# fine\nteleport 1 2\nstate\n")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("run.script:3: unknown command 'teleport'"), std::string::npos) << bad.err;
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 1) << "the first state, nothing after";

  const auto missing = game({"--headless", "--data-dir", data, "--script", (dir / "nope").string()});
  EXPECT_EQ(missing.status, 2);
  const auto badOption = game({"--headless", "--frames", "many"});
  EXPECT_EQ(badOption.status, 2);
  EXPECT_NE(badOption.err.find("--frames"), std::string::npos);
}

TEST_F(RunnerTest, ScriptNumbersOutOfRangeExitWithTwoAndTheirLine) {
  const std::string data = (dir / "data").string();
  const std::pair<const char*, const char*> cases[] = {
      {"clock +8e9\n",
       "run.script:1: clock cannot move by '+8e9': a move goes at most 100 years (3155760000 seconds) "
       "either way\n"},
      {"state\ndrag 0 0 10 10 1e9\n",
       "run.script:2: drag needs a number of seconds from 0 to 60, not '1e9'\n"},
      {"frames 9223372036854775807\n",
       "run.script:1: frames needs a whole number from 0 to 5184000 (one day at 60 frames a second), not "
       "'9223372036854775807'\n"},
      {"wait 1e308\n",
       "run.script:1: wait needs a number of seconds from 0 to 86400 (one day), not '1e308'\n"},
  };
  for (const auto& [script, line] : cases) {
    SCOPED_TRACE(script);
    const auto r = game({"--headless", "--data-dir", data, "--script", writeScript(script)});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(std::string("/") + line), std::string::npos) << r.err;
  }
}

TEST_F(RunnerTest, CommandLinePathsAreReadAsGivenAndArgumentsEchoedShortAndEscaped) {
  const std::string data = (dir / "data").string();
  // A bare settings file name is relative to the working directory, like any path on the line.
  std::ofstream(dir / "good.json") << R"({"channel": "test-store", "httpTimeoutSeconds": 0})";
  const auto settings = game({"--headless", "--data-dir", data, "--frames", "1", "--settings", "good.json"},
                             {.workingDir = dir.path().string()});
  EXPECT_EQ(settings.status, 0) << settings.err;
  EXPECT_NE(
      settings.err.find("Service settings good.json: setting 'httpTimeoutSeconds' needs seconds above 0"),
      std::string::npos)
      << "the file was read: " << settings.err;
  EXPECT_EQ(settings.err.find("missing or unreadable"), std::string::npos) << settings.err;

  // A folder given as the script is one clear line, not a run of nothing.
  std::filesystem::create_directories(dir / "scripts");
  const std::string folder = (dir / "scripts").string();
  const auto script = game({"--headless", "--data-dir", data, "--script", folder});
  EXPECT_EQ(script.status, 2);
  EXPECT_EQ(script.err, "merge-bastion: the script '" + folder + "' is a folder, not a file\n");

  // One argument may be as long as the system lets it (128 KiB) or hold control bytes.
  const std::string longArg(100'000, '7');
  const std::pair<std::vector<std::string>, std::string> echoes[] = {
      {{"--frames", longArg},
       "merge-bastion: --frames needs a whole number of at least 0, not '" + std::string(80, '7') +
           "…' (100000 bytes)\n"},
      {{"--seed", "1\x1b[2J\r\n2"},
       "merge-bastion: --seed needs a whole number from 0 to 4294967295, not "
       "'1\\x1b[2J\\x0d\\x0a2'\n"},
      {{"--\a\b"}, "merge-bastion: unknown option '--\\x07\\x08' (see --help)\n"},
      {{"--set", "ads=" + longArg},
       "merge-bastion: setting 'ads' needs ready, unavailable or fail, not '" + std::string(80, '7') +
           "…' (100000 bytes)\n"},
  };
  for (const auto& [args, line] : echoes) {
    std::vector<std::string> all = {"--headless", "--data-dir", data, "--frames", "1"};
    all.insert(all.end(), args.begin(), args.end());
    const auto r = game(all);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, line);
  }
}

// A copy of the game left running on `data`, its script read from a pipe; returns once it is
// playing (it has printed its first state).
std::unique_ptr<ChildProcess> runningCopy(const std::string& data) {
  auto copy = std::make_unique<ChildProcess>(
      std::vector<std::string>{MB_GAME_BINARY, "--headless", "--data-dir", data, "--script", "-"});
  copy->write("state\n");
  EXPECT_TRUE(copy->readLines(1)) << "the first copy never started";
  return copy;
}

TEST_F(RunnerTest, AHeadlessRunsRealTimeCountdownMovesByExactlyTheGameTimeItWaits) {
  // The free-coins gift rests a quarter of an hour of device time once taken. A headless run
  // computes its frames far faster than they would be shown, and its device clock moves with
  // them: the countdown loses the seconds waited, however long the machine took.
  const auto data = dir / "data";
  test::storeReturningPlayer(data, 10);
  const auto run = game({"--headless", "--data-dir", data.string(), "--script", "-"},
                        {.input = "ads unavailable\nwait 2.5\nclick free-coins\nwait 0.5\nstate\n"
                                  "wait 30\nstate\nwait 90\nstate\nquit\n"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<int> left;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const auto state = nlohmann::json::parse(line);
    ASSERT_EQ(state["freeCoins"]["ready"], false) << line;
    left.push_back(state["freeCoins"]["left"].get<int>());
  }
  ASSERT_EQ(left.size(), 3u) << run.out;
  EXPECT_EQ(left[0] - left[1], 30);
  EXPECT_EQ(left[1] - left[2], 90);
}

TEST_F(RunnerTest, ASecondCopyOnTheSameDataFolderSaysSoInOneLineAndExitsWithTwo) {
  const std::string data = (dir / "data").string();
  auto first = runningCopy(data);
  ASSERT_EQ(first->lines().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(first->lines()[0])["frame"], 0);

  // The same folder, however it is spelt.
  for (const std::string& spelling : {data, data + "/", (dir / "." / "data").string()}) {
    SCOPED_TRACE(spelling);
    const auto second = game({"--headless", "--data-dir", spelling, "--frames", "5"});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_NE(second.err.find("another copy of the game is already running"), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find(spelling), std::string::npos) << "the line names the folder: " << second.err;
    EXPECT_EQ(second.out, "");
  }
  // Another folder is free meanwhile.
  EXPECT_EQ(game({"--headless", "--data-dir", (dir / "other").string(), "--frames", "5"}).status, 0);

  // The first copy played on untroubled, and once it has quit the folder is free again.
  first->write("state\nquit\n");
  EXPECT_EQ(first->wait(), 0);
  ASSERT_EQ(first->lines().size(), 2u);
  const auto after = game({"--headless", "--data-dir", data, "--frames", "5"});
  EXPECT_EQ(after.status, 0) << after.err;

  // A copy killed outright leaves the folder free too: the lock goes with the process.
  auto killed = runningCopy(data);
  EXPECT_EQ(killed->kill(), 128 + SIGKILL);
  const auto next = game({"--headless", "--data-dir", data, "--frames", "5"});
  EXPECT_EQ(next.status, 0) << next.err;
}

}  // namespace
}  // namespace mb
