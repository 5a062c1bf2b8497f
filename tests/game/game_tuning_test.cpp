// The game controller's authored numbers: the shipped file reads cleanly, and a damaged or
// nonsensical one falls back to playable values with one line each.
#include <gtest/gtest.h>

#include <fstream>

#include "data/GameTuning.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

// Checks LoadGameTuning against the shipped file, damaged files and no file at all. A test that
// needs its own input writes game.json into a temporary folder and makes that folder the asset
// root, then loads and counts the error lines captured in logs. The root is global to the process,
// so TearDown puts it back for whichever test runs next.
class GameTuningTest : public ::testing::Test {
 protected:
  void write(const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before anything loads it.
    std::ofstream(dir / "game.json") << text;
    mb::assets::setRoot(dir.path());
  }
  void TearDown() override { mb::assets::resetRoot(); }

  mb::test::TempDir dir;
  mb::LogCapture logs;
};

TEST_F(GameTuningTest, TheShippedTuningReadsWithoutComplaint) {
  const GameTuning t = LoadGameTuning();
  EXPECT_EQ(logs.count(mb::LogLevel::Error, ""), 0);
  ASSERT_FALSE(t.speedList.empty());
  EXPECT_FLOAT_EQ(t.speedList.front().valueSpeed, 1.f);
  EXPECT_GT(t.lvlUnlockEndLess, t.lvlTutoNuke);
}

TEST_F(GameTuningTest, BadFilesGiveOneLineAndPlayableValues) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"{ not json", "Cannot read game.json"},
      {R"({"InitLifeCount": "ten"})", "Cannot read game.json"},
      {R"({"speedList": []})", "speedList is empty"},
      {R"({"speedList": [{"nameSpeed": "x2", "valueSpeed": 2}]})", "first speed must be 1"},
      {R"({"InitLifeCount": 0})", "InitLifeCount must be at least 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The capture spans the whole loop, so the previous case's line has to go before this one is
    // counted.
    logs.clear();
    write(c.text);
    const GameTuning t = LoadGameTuning();
    // One error in total and one containing the expected text together mean that no second
    // complaint was logged.
    EXPECT_EQ(logs.count(mb::LogLevel::Error, ""), 1);
    EXPECT_EQ(logs.count(mb::LogLevel::Error, c.line), 1);
    EXPECT_GE(t.InitLifeCount, 1);
    ASSERT_FALSE(t.speedList.empty());
    EXPECT_FLOAT_EQ(t.speedList.front().valueSpeed, 1.f);
  }
}

TEST_F(GameTuningTest, AMissingFileIsOneLineAndTheDefaults) {
  // The folder is left empty on purpose: write is not called, so there is no game.json to find.
  mb::assets::setRoot(dir.path());
  const GameTuning t = LoadGameTuning();
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Asset missing"), 1);
  EXPECT_EQ(t.InitLifeCount, GameTuning{}.InitLifeCount);
}

}  // namespace
