// Analytics events as JSON lines in the data folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "support/temp_dir.h"

namespace {

// Calls the static AnalyticsService functions against an engine whose data folder is temporary,
// then reads analytics.jsonl back and compares the parsed objects. The clock is pinned in the
// constructor, before a test can send an event, so the expected time is a constant. Members are
// built in the order they are declared: the folder must exist before the engine takes its path,
// and on the way out the engine goes before the folder does.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() : engine(mb::EngineConfig{1, dir.path()}) {
    // 2026-12-22 20:30:05 UTC
    engine.clock().pin(std::chrono::system_clock::time_point(std::chrono::seconds(1797971405)));
  }

  std::vector<nlohmann::json> lines() {
    std::vector<nlohmann::json> out;
    // A read that gives no value becomes an empty string and so yields no lines.
    std::istringstream in(engine.files().read("analytics.jsonl").value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  mb::test::TempDir dir{"mb-analytics"};
  mb::LogCapture logs;
  mb::Engine engine;
};

TEST_F(AnalyticsTest, EventsAreAppendedAsOneParseableObjectPerLine) {
  mb::AnalyticsService::LevelStart("3");
  mb::AnalyticsService::LevelFinish("3");
  mb::AnalyticsService::LevelFail("4");
  mb::AnalyticsService::Event("shop_buy", {{"item", "cannon"}, {"price", "120"}});
  // A key that would hide the event's own fields is left out.
  mb::AnalyticsService::Event("odd", {{"event", "forged"}, {"name", "\xff\xfe"}});

  const auto got = lines();
  const std::vector<nlohmann::json> want = {
      {{"time", "2026-12-22T20:30:05Z"}, {"event", "level_start"}, {"level", "3"}},
      {{"time", "2026-12-22T20:30:05Z"}, {"event", "level_finish"}, {"level", "3"}},
      {{"time", "2026-12-22T20:30:05Z"}, {"event", "level_fail"}, {"level", "4"}},
      {{"time", "2026-12-22T20:30:05Z"}, {"event", "shop_buy"}, {"item", "cannon"}, {"price", "120"}},
      {{"time", "2026-12-22T20:30:05Z"}, {"event", "odd"}, {"name", "\xef\xbf\xbd\xef\xbf\xbd"}},
  };
  // Objects compare by key, so the order of fields within a line is not checked, but the order of
  // the lines is.
  EXPECT_EQ(got, want);
}

TEST_F(AnalyticsTest, AnEventWithNoNameIsDroppedWithOneLine) {
  mb::AnalyticsService::Event("");
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "no name"), 1);
  EXPECT_FALSE(engine.files().exists("analytics.jsonl"));
}

}  // namespace
