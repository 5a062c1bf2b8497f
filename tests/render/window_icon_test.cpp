// The game's window wears the game's icon, read from the assets; assets without it leave the
// system's picture with one warning, and the game plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the game twice, once on the real assets and once on a copy without the icons folder, and
// reads the outcome from the log in the data folder.
TEST(WindowIcon, TheWindowShowsTheIconFromTheAssetsOrWarnsOnceWithoutIt) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no xvfb-run on this machine";
  mb::test::TempDir dir;
  const fs::path shipped = fs::path(MB_SOURCE_DIR) / "assets";
  const fs::path bare = dir / "bare";
  // A full copy with one folder taken out, so the icon is the sole difference between the two runs
  // and the shipped assets stay untouched.
  fs::copy(shipped, bare, fs::copy_options::recursive);
  fs::remove_all(bare / "icons");
  std::ofstream(dir / "quit.txt") << "wait 0.2\nquit\n";
  // The two texts exclude one another: a run must log the one and must not log the other.
  struct Case {
    const char* name;
    fs::path assets;
    std::string expected;  // in log.txt
    std::string absent;
  };
  const Case cases[] = {
      {"shipped", shipped,
       "Window icon 64x64 from " + (shipped / "icons/merge-bastion-64.png").string() + "\n",
       "No window icon"},
      {"without icons", bare,
       "No window icon: cannot read " + (bare / "icons/merge-bastion-64.png").string() + "\n",
       "Window icon 64x64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A data folder per case keeps the logs apart; a shared one could let the first run's line be
    // found in the second.
    const fs::path data = dir / c.name;
    mb::test::ProcessOptions o;
    o.env["SDL_VIDEODRIVER"] = std::nullopt;
    o.env["ALSOFT_DRIVERS"] = "null";
    const auto r = mb::test::runProcess(
        {"/usr/bin/xvfb-run", "-a", MB_GAME_BINARY, "--assets", c.assets.string(), "--data-dir",
         data.string(), "--size", "270x480", "--script", (dir / "quit.txt").string()},
        o);
    // A missing icon must not change the exit status, so this holds for both cases.
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream log(data / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
  }
}

}  // namespace
