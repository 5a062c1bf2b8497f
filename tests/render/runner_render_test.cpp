// The game program rendering: offscreen with no display at all, and in a window under Xvfb.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/play_session.h"
#include "support/process.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

// Width and height from a PNG's header, or nothing when the file is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Twenty-four bytes reach just past the two sizes: 8 of signature, 4 of chunk length and 4 of
  // chunk type put the width at offset 16 and the height at 20.
  unsigned char h[24] = {};
  // A file that was never written ends here as well, because a stream that did not open reads
  // nothing. The caller's comparison with a size then simply fails.
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  if (h[0] != 0x89 || std::string(reinterpret_cast<char*>(h) + 1, 3) != "PNG") return std::nullopt;
  // PNG stores numbers with the high byte first, so they are put together by hand whatever the
  // machine's byte order: 00 00 02 1C gives 2 * 256 + 28 = 540.
  auto be32 = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  return std::make_pair(be32(16), be32(20));
}

// GoogleTest builds a new fixture for each test, so runs within one test share a data folder and
// separate tests do not.
class RunnerRender : public ::testing::Test {
 protected:
  test::ProcessResult game(std::vector<std::string> args, test::ProcessOptions options = {}) {
    // The program has to be the first argument, so it goes in front together with its data folder.
    // A test that needs a wrapper program or a second data folder calls runProcess itself.
    args.insert(args.begin(), {MB_GAME_BINARY, "--data-dir", (dir / "data").string()});
    return test::runProcess(args, options);
  }
  test::TempDir dir;
};

TEST_F(RunnerRender, OffscreenWritesTheLastFrameAsAPngOfTheWindowsSizeWithNoDisplay) {
  test::ProcessOptions noDisplay;
  // X11 and Wayland each have their own variable, and a desktop may set either, so both are dealt
  // with.
  noDisplay.env["DISPLAY"] = std::nullopt;
  noDisplay.env["WAYLAND_DISPLAY"] = std::nullopt;
  const auto shot = dir / "shot.png";
  const auto r = game({"--offscreen", "--frames", "120", "--screenshot", shot.string()}, noDisplay);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(shot), std::make_pair(540, 960));

  // A size other than the 540x960 of the run above shows that the picture follows --size and is
  // not fixed.
  const auto small = dir / "small.png";
  const auto sized =
      game({"--offscreen", "--size", "270x480", "--frames", "2", "--screenshot", small.string()}, noDisplay);
  ASSERT_EQ(sized.status, 0) << sized.err;
  EXPECT_EQ(pngSize(small), std::make_pair(270, 480));
}

TEST_F(RunnerRender, AScriptTakesScreenshotsOfTheLoadingScreenAndThenOfTheGame) {
  const auto loading = dir / "loading.png", game1 = dir / "game.png";
  // The dash makes the program take its script from the input given here. The first picture is
  // taken 0.5 s in and the second 2 s later, when the state report must already name the Game
  // scene.
  const auto r = game({"--offscreen", "--script", "-"},
                      {.input = "wait 0.5\nscreenshot " + loading.string() + "\nwait 2\nstate\nscreenshot " +
                                game1.string() + "\nquit\n"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(loading), std::make_pair(540, 960));
  EXPECT_EQ(pngSize(game1), std::make_pair(540, 960));
  EXPECT_NE(r.out.find("\"scene\":\"Game\""), std::string::npos) << r.out;
  // Two different pictures: the loading screen's title card, then the field.
  std::ifstream a(loading, std::ios::binary), b(game1, std::ios::binary);
  // The files are compared as they lie on disk, with no decoding. The extra parentheses keep the
  // line from being read as a function declaration.
  const std::string bytesA((std::istreambuf_iterator<char>(a)), {}), bytesB((std::istreambuf_iterator<char>(b)), {});
  EXPECT_NE(bytesA, bytesB);
}

// Every JSON object the run printed (state reports), in order.
std::vector<nlohmann::json> printedObjects(const std::string& out) {
  std::vector<nlohmann::json> objects;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off, a line that is not JSON becomes a discarded value. That is no
    // object, so ordinary output between the reports is passed over.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) objects.push_back(std::move(j));
  }
  return objects;
}

TEST_F(RunnerRender, TheStateSaysWhatTheLastFrameCostToRenderInTheMenuAndTheFightAndNothingHeadless) {
  // The same player in two data folders: one run draws, the other is headless.
  const auto seen = dir / "seen", unrendered = dir / "headless";
  // Both folders get the same save before either run starts, so nothing the first run writes can
  // change what the second one finds.
  for (const auto& d : {seen, unrendered}) test::storeReturningPlayer(d, 5);
  const std::string script = "ads unavailable\nwait 2.5\nstate\nclick start\nwait 2\nstate\nquit\n";
  auto run = [&](const char* mode, const std::filesystem::path& data) {
    return test::runProcess({MB_GAME_BINARY, "--data-dir", data.string(), mode, "--script", "-"},
                            {.input = script});
  };
  const auto drawn = run("--offscreen", seen);
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const auto shown = printedObjects(drawn.out);
  // The loop below reads entries 0 and 1 of both lists, so a wrong count has to stop the test
  // here.
  ASSERT_EQ(shown.size(), 2u) << drawn.out;
  const auto headless = run("--headless", unrendered);
  ASSERT_EQ(headless.status, 0) << headless.err;
  const auto unseen = printedObjects(headless.out);
  ASSERT_EQ(unseen.size(), 2u) << headless.out;

  const char* where[] = {"menu", "fight"};
  const char* panel[] = {"TITLE_SCREEN", "GAMEPLAY"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(where[i]);
    EXPECT_EQ(shown[i]["panel"], panel[i]) << shown[i].dump();
    const nlohmann::json& render = shown[i]["render"];
    ASSERT_TRUE(render.is_object()) << shown[i].dump();
    // What a frame costs depends on the scene and the machine, so the drawn run is held only to
    // being above zero.
    EXPECT_GT(render["drawCalls"].get<int>(), 0) << render.dump();
    EXPECT_GT(render["triangles"].get<int64_t>(), 0) << render.dump();
    EXPECT_GT(render["cpuMs"].get<double>(), 0.0) << render.dump();
    EXPECT_EQ(unseen[i]["panel"], panel[i]) << unseen[i].dump();
    // A headless run still reports the three keys, all zero. The whole object is compared, so a
    // missing or an additional key fails too.
    EXPECT_EQ(unseen[i]["render"], nlohmann::json::parse(R"({"drawCalls":0,"triangles":0,"cpuMs":0.0})"))
        << unseen[i].dump();
  }
}

TEST_F(RunnerRender, AScreenshotOfAHeadlessRunIsRefusedInOneLine) {
  const auto r = game({"--headless", "--frames", "1", "--screenshot", (dir / "x.png").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--offscreen"), std::string::npos) << r.err;
  // Exactly one newline means one finished line, with no usage text or second message after it.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

TEST_F(RunnerRender, AWindowThatCannotBeMadeIsOneClearLineAndAFailedRun) {
  test::ProcessOptions o;
  o.env["DISPLAY"] = ":99";            // looks like a display...
  o.env["SDL_VIDEODRIVER"] = "dummy";  // ...but this driver has no OpenGL
  const auto r = game({"--frames", "3"}, o);
  EXPECT_EQ(r.status, 1);
  // One line in the log, one from the program: both say why.
  auto lines = [&](const std::string& needle) {
    int n = 0;
    // This counts occurrences, not lines; moving on by one character after a hit keeps find from
    // returning the same place forever.
    for (size_t at = r.err.find(needle); at != std::string::npos; at = r.err.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(lines("[error]"), 1) << r.err;
  EXPECT_EQ(lines("merge-bastion: cannot load the OpenGL library"), 1) << r.err;
}

TEST_F(RunnerRender, AnOffscreenRunsRealTimeCountdownMovesByExactlyTheGameTimeItWaits) {
  // Offscreen frames are a fixed 1/60 s however long they take to render, and the device clock
  // moves with them: the free-coins gift's rest loses the seconds waited.
  test::storeReturningPlayer(dir / "data", 10);
  test::ProcessOptions noDisplay;
  noDisplay.env["DISPLAY"] = std::nullopt;
  noDisplay.env["WAYLAND_DISPLAY"] = std::nullopt;
  // The click comes at 2.5 s and the reports at 3 s and 13 s. The 10 s between them are 600 frames
  // of 1/60 s.
  noDisplay.input = "ads unavailable\nwait 2.5\nclick free-coins\nwait 0.5\nstate\nwait 10\nstate\nquit\n";
  const auto r = game({"--offscreen", "--script", "-"}, noDisplay);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::string first, second;
  // The reports are taken as the first two lines of output, so a script command that printed
  // something earlier would break this test.
  ASSERT_TRUE(std::getline(out, first) && std::getline(out, second)) << r.out;
  const auto before = nlohmann::json::parse(first)["freeCoins"],
             after = nlohmann::json::parse(second)["freeCoins"];
  ASSERT_EQ(before["ready"], false) << first;
  // An exact difference is possible because game time drives the countdown; with the wall clock,
  // the result would vary with rendering speed.
  EXPECT_EQ(before["left"].get<int>() - after["left"].get<int>(), 10) << second;
}

TEST_F(RunnerRender, AWindowUnderXvfbRendersToo) {
  const std::filesystem::path xvfbRun = "/usr/bin/xvfb-run";
  if (!std::filesystem::exists(xvfbRun)) GTEST_SKIP() << "no xvfb-run on this machine";
  const auto shot = dir / "window.png";
  test::ProcessOptions o;
  // A driver named in the caller's environment could keep SDL from using the X server that
  // xvfb-run starts.
  o.env["SDL_VIDEODRIVER"] = std::nullopt;
  // The -a option picks a free server number, so test runs side by side do not collide.
  const auto r = test::runProcess(
      {xvfbRun.string(), "-a", "-s", "-screen 0 1280x1024x24", MB_GAME_BINARY, "--data-dir",
       (dir / "data").string(), "--size", "270x480", "--frames", "20", "--screenshot", shot.string()},
      o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(shot), std::make_pair(270, 480));
}

}  // namespace
}  // namespace mb
