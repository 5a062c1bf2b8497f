/*
 * Checks that captures receive the lines logged while they exist, nested ones included, and that
 * lines below the log's level never reach a capture.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

namespace mb {
namespace {

TEST(Log, CaptureSeesLinesAtTheirLevelAndNestedCapturesSeeThemToo) {
  LogCapture outer;
  log::setConsole(false);
  {
    LogCapture inner;
    log::error("No Place left");
    log::warnf("Can't find singleton object: {}", "AdManager");
    EXPECT_EQ(inner.count(LogLevel::Error, "No Place left"), 1);
    EXPECT_EQ(inner.count(LogLevel::Warning, "No Place left"), 0);
    EXPECT_TRUE(inner.contains("AdManager"));
  }
  log::info("after inner");
  log::setConsole(true);
  // Two lines from the inner scope plus the one after it: an inner capture does not take lines
  // away from the outer.
  EXPECT_EQ(outer.lines().size(), 3u);
  EXPECT_EQ(outer.lines().back().text, "after inner");
}

TEST(Log, LinesBelowTheLevelAreDropped) {
  LogCapture capture;
  const LogLevel before = log::level();
  log::setLevel(LogLevel::Warning);
  log::info("quiet");
  log::warn("loud");
  log::setLevel(before);
  EXPECT_FALSE(capture.contains("quiet"));
  EXPECT_TRUE(capture.contains("loud"));
}

}  // namespace
}  // namespace mb
