// The window's desktop habits from outside, under Xvfb on OpenAL's null driver: it opens at the
// size it was left at, a command-line size still wins, a shortcut key plays as its button does,
// and a polite kill (SIGTERM, as from a terminal or the session ending) saves and quits cleanly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "support/process.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Looked for at this one absolute path; where it is absent, the two tests that need a real window
// skip instead of failing.
constexpr const char* kXvfb = "/usr/bin/xvfb-run";

// The last `state` a window run on `data` printed.
json WindowRun(const fs::path& data, const fs::path& script, const std::vector<std::string>& extra = {}) {
  // Xvfb supplies the display, so the video driver variable is given no value here, just as the
  // SIGTERM test drops it with env -u.
  mb::test::ProcessOptions o;
  o.env["SDL_VIDEODRIVER"] = std::nullopt;
  o.env["ALSOFT_DRIVERS"] = "null";
  // The -a switch lets xvfb-run pick a free display number, so runs side by side do not collide.
  // The 1280x1024 screen leaves room for the largest window these runs ask for, 400x700.
  std::vector<std::string> argv{kXvfb,          "-a",         "-s",          "-screen 0 1280x1024x24",
                                MB_GAME_BINARY, "--data-dir", data.string(), "--script",
                                script.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  const auto r = mb::test::runProcess(argv, o);
  // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After a
  // failed run the caller still gets whatever was parsed, which is a null json if no state was
  // printed; hence the is_object checks in the callers.
  EXPECT_EQ(r.status, 0) << r.err;
  json last;
  std::istringstream out(r.out);
  // Lines that do not open with a brace are skipped, and a later state replaces an earlier one. A
  // script that prints two states is therefore judged by its second.
  for (std::string line; std::getline(out, line);)
    if (!line.empty() && line[0] == '{') last = json::parse(line);
  return last;
}

// Counts the places on the field whose unit is not null. The state must hold "field": indexing a
// const json by a missing key is undefined.
int Soldiers(const json& s) {
  int n = 0;
  for (const json& c : s["field"]) n += c["unit"].is_null() ? 0 : 1;
  return n;
}

// The currency is written after the stored player, so 500 is the balance the game starts from; the
// SIGTERM test measures the purchase against that number.
void Prepare(const fs::path& data) {
  mb::test::storeReturningPlayer(data, 3);
  mb::PrefStore::open(data)->setFloat("TotalCurrencyKey", 500.f);
}

// Three runs share one data folder, and their order matters: the first leaves 400x700 behind, the
// second must open at it, and the third must override it.
TEST(WindowDesktop, TheWindowKeepsItsSizeAcrossRunsAndSpaceBuysAUnit) {
  if (!fs::exists(kXvfb)) GTEST_SKIP() << "no xvfb-run on this machine";
  mb::test::TempDir dir;
  const fs::path data = dir / "player";
  Prepare(data);
  const fs::path resize = dir / "resize.txt", look = dir / "look.txt";
  std::ofstream(resize) << "wait 1\nwindow 400 700\nwait 1\nstate\nquit\n";
  std::ofstream(look) << "wait 2.5\nstate\nkey space\nwait 0.5\nstate\nquit\n";

  json s = WindowRun(data, resize);
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s["window"], (json{{"width", 400}, {"height", 700}, {"fullscreen", false}}));
  ASSERT_TRUE(fs::exists(data / "window.json")) << "kept in the data folder";

  s = WindowRun(data, look);
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s["window"], (json{{"width", 400}, {"height", 700}, {"fullscreen", false}})) << "as it was left";
  // This is the state printed after the key press, as WindowRun keeps the last one.
  EXPECT_EQ(Soldiers(s), 1) << "Space pressed the buy button";

  s = WindowRun(data, look, {"--size", "270x480"});
  EXPECT_EQ(s["window"]["width"], 270) << "a size on the command line wins";
  EXPECT_EQ(s["window"]["height"], 480);
}

TEST(WindowDesktop, OffscreenRunsNeitherReadNorWriteTheGeometry) {
  mb::test::TempDir dir;
  const fs::path kept = dir / "kept", fresh = dir / "fresh";
  Prepare(kept);
  Prepare(fresh);
  // Size and fullscreen all differ from the defaults of 540x960 and false, so a run that read this
  // file would show it in its state.
  const std::string saved = R"({"width":400,"height":700,"placed":false,"x":0,"y":0,"fullscreen":true})";
  std::ofstream(kept / "window.json") << saved;
  const fs::path script = dir / "resize.txt";
  // The state is printed before the resize, so it shows the size at opening; the resize afterwards
  // gives the run a geometry it could wrongly write.
  std::ofstream(script) << "wait 0.5\nstate\nwindow 300 500\nwait 0.5\nquit\n";
  for (const fs::path& data : {kept, fresh}) {
    SCOPED_TRACE(data.filename().string());
    const auto r = mb::test::runProcess(
        {MB_GAME_BINARY, "--offscreen", "--data-dir", data.string(), "--script", script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first line is the one state of the script. Without a newline, find gives npos and substr
    // takes the whole output.
    const json s = json::parse(r.out.substr(0, r.out.find('\n')));
    EXPECT_EQ(s["window"], (json{{"width", 540}, {"height", 960}, {"fullscreen", false}}))
        << "the default, whatever was kept";
  }
  std::ifstream in(kept / "window.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved) << "left as it was";
  EXPECT_FALSE(fs::exists(fresh / "window.json"));
}

TEST(WindowDesktop, SigtermSavesAndQuitsWithStatusZero) {
  if (!fs::exists(kXvfb)) GTEST_SKIP() << "no xvfb-run on this machine";
  mb::test::TempDir dir;
  const fs::path data = dir / "player";
  Prepare(data);
  // The shell is there because the signal must reach the game and not xvfb-run. After sh -c, the
  // first word becomes $0 and the rest "$@", so together they are the game and its arguments. It
  // runs in the background, $! is its pid, and wait $! makes the shell end with the game's own
  // status.
  const fs::path script = dir / "play.txt", pidFile = dir / "pid";
  // The game runs on until it is told to stop.
  std::ofstream(script) << "wait 2.5\nkey space\nwait 0.5\nstate\nwait 3600\n";
  // The shell in between hands the game's pid over and exits with the game's status.
  mb::test::ChildProcess game({kXvfb, "-a", "-s", "-screen 0 1280x1024x24", "/bin/sh", "-c",
                               "env -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null \"$0\" \"$@\" & echo $! > '" +
                                   pidFile.string() + "'; wait $!",
                               MB_GAME_BINARY, "--data-dir", data.string(), "--size", "300x500", "--script",
                               script.string()});
  ASSERT_TRUE(game.running());
  // The state comes about three seconds into the script, while the shell writes the pid right
  // after starting the game, so the pid file can be read once this line has arrived.
  ASSERT_TRUE(game.readLines(1)) << "the game printed its state";
  const json s = json::parse(game.lines().at(0));
  ASSERT_EQ(Soldiers(s), 1);
  std::string pidText;
  std::ifstream(pidFile) >> pidText;
  ASSERT_FALSE(pidText.empty());
  ASSERT_EQ(::kill(std::stoi(pidText), SIGTERM), 0);
  // The script still has an hour to wait, so an end at this point comes from the signal.
  EXPECT_EQ(game.wait(), 0) << "a clean end";

  EXPECT_TRUE(fs::exists(data / "window.json")) << "the window's geometry was written on the way out";
  auto store = mb::PrefStore::open(data);
  EXPECT_TRUE(store->hasKey("Unit_Case0")) << "the soldier bought is in the store";
  // The fallback equals the starting balance, so a missing key fails this check too: 500 is not
  // less than 500.
  EXPECT_LT(store->getFloat("TotalCurrencyKey", 500.f), 500.f) << "and its price is paid";
}

}  // namespace
