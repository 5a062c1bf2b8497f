// The window's size, place and fullscreen state kept between runs: what goes into window.json
// comes back, and a file that is missing, damaged or out of step with today's displays gives
// a safe geometry with one log line.
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// A 1920x1080 display with a 1280x1024 one to its right.
const std::vector<DisplayArea> kTwoDisplays{{{0, 0}, {1920, 1080}}, {{1920, 0}, {1280, 1024}}};

class WindowGeometryTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // test loads it.
  void writeFile(const std::string& text) { std::ofstream(dir.path() / "window.json") << text; }
  test::TempDir dir;
  // Built from dir's path, so it has to be declared after dir.
  DataFiles files{dir.path()};
  LogCapture logs;
};

TEST_F(WindowGeometryTest, WhatIsSavedComesBackAsItWas) {
  // Covers a geometry without a position, one with a position, and one left in fullscreen.
  const WindowGeometry cases[] = {
      {{540, 960}, std::nullopt, false},
      {{700, 800}, glm::ivec2(100, 50), false},
      {{400, 700}, glm::ivec2(2000, 10), true},  // on the second display, left fullscreen
  };
  for (const WindowGeometry& g : cases) {
    ASSERT_TRUE(saveWindowGeometry(files, g));
    const auto back = loadWindowGeometry(files, kTwoDisplays);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, g) << g.size.x << "x" << g.size.y;
  }
  EXPECT_EQ(logs.count(LogLevel::Warning, "window"), 0) << "nothing to correct";
}

TEST_F(WindowGeometryTest, AMissingOrDamagedFileGivesNoGeometryWithOneLineAndIsKeptAside) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // none: no file
    const char* line;
  };
  // The "wide" case and the array are valid JSON of the wrong shape. They get the same line as
  // text that does not parse.
  const Case cases[] = {
      {"no file yet", std::nullopt, "No saved window geometry"},
      {"cut short", R"({"width":700,"hei)", "Cannot read"},
      {"not JSON at all", "\x01\x02garbage", "Cannot read"},
      {"a number where a size goes", R"({"width":"wide","height":700})", "Cannot read"},
      {"an array", "[1,2,3]", "Cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each pass with an empty folder, since a damaged file from the pass before was moved
    // aside, not deleted.
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    if (c.text) writeFile(*c.text);
    const int before = static_cast<int>(logs.lines().size());
    EXPECT_FALSE(loadWindowGeometry(files, kTwoDisplays).has_value());
    // Exactly one new line of any kind; the next check says which one.
    EXPECT_EQ(static_cast<int>(logs.lines().size()) - before, 1);
    EXPECT_EQ(logs.count(c.line), 1);
    logs.clear();
    EXPECT_FALSE(fs::exists(dir.path() / "window.json")) << "a damaged file is moved out of the way";
  }
}

TEST_F(WindowGeometryTest, AbsurdSizesAreClampedAndAPositionOffEveryDisplayIsDropped) {
  struct Case {
    const char* what;
    WindowGeometry saved;
    WindowGeometry expected;
    int warnings;
  };
  // Sizes are held between kMinWindowSize and the largest display, so a height of 300 rises to
  // 320. A position survives only if enough of the window's top can be reached: y = 1070 leaves 10
  // of 1080 pixels and x = 3190 leaves 10 before the right edge at 3200, so both are dropped. At x
  // = -300 a 540 wide window still shows 240, and y = 1000 leaves 24 on the second display, so
  // both are kept.
  const Case cases[] = {
      {"a size of nothing",
       {{0, 0}, glm::ivec2(10, 10), false},
       {kMinWindowSize, glm::ivec2(10, 10), false},
       1},
      {"a negative size",
       {{-5, 300}, std::nullopt, false},
       {{kMinWindowSize.x, 320}, std::nullopt, false},
       1},
      {"bigger than the largest display",
       {{99999, 5000}, glm::ivec2(0, 0), false},
       {{1920, 1080}, glm::ivec2(0, 0), false},
       1},
      {"far off to the left",
       {{540, 960}, glm::ivec2(-5000, 100), false},
       {{540, 960}, std::nullopt, false},
       1},
      {"below every display",
       {{540, 960}, glm::ivec2(100, 1070), false},
       {{540, 960}, std::nullopt, false},
       1},
      {"past the second display's right edge",
       {{540, 960}, glm::ivec2(3190, 0), false},
       {{540, 960}, std::nullopt, false},
       1},
      {"hanging over the left edge, its title bar still in reach",
       {{540, 960}, glm::ivec2(-300, 20), false},
       {{540, 960}, glm::ivec2(-300, 20), false},
       0},
      {"on the second display, below the first one's bottom",
       {{540, 960}, glm::ivec2(2000, 1000), false},
       {{540, 960}, glm::ivec2(2000, 1000), false},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(saveWindowGeometry(files, c.saved));
    // Drops whatever saving logged, so that the warnings counted below come from loading alone.
    logs.clear();
    const auto back = loadWindowGeometry(files, kTwoDisplays);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->size, c.expected.size);
    EXPECT_EQ(back->position, c.expected.position);
    // A case has at most one correction and therefore one warning; a geometry that needs none logs
    // none.
    EXPECT_EQ(logs.count(LogLevel::Warning, "window"), c.warnings);
  }
}

TEST_F(WindowGeometryTest, WithNoDisplayKnownOnlyTheHardBoundsApply) {
  // Calls the fitting step directly with an empty display list, without a file in between.
  const WindowGeometry g = fitToDisplays({{20000, 100}, glm::ivec2(-9000, -9000), false}, {});
  // The width of 20000 comes down to the maximum and the height of 100 goes up to the minimum,
  // each side on its own.
  EXPECT_EQ(g.size, glm::ivec2(kMaxWindowSize.x, kMinWindowSize.y));
  EXPECT_EQ(g.position, glm::ivec2(-9000, -9000)) << "nothing to check it against";
}

}  // namespace
}  // namespace mb
