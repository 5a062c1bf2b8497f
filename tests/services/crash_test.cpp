// Crash reports written by a child that crashes on purpose, noticed at the next start.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "platform/crash.h"
#include "platform/log.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

// Runs a child program that crashes on purpose and checks what it leaves behind: its exit status,
// its error output and the report file. The parent then plays the next start, first by calling
// CrashReporter::reportWaiting itself, then through the game's own runMain. Child and parent share
// only a temporary folder, made anew for each crash, so a report found there comes from that
// child. Directory order is unspecified, so the tests require exactly one report before they use
// the first.
std::vector<std::filesystem::path> reportsIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().starts_with("crash-")) out.push_back(e.path());
  return out;
}

// A file that cannot be opened gives an empty string, which then fails the searches for report
// text.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CrashReportTest, AFatalSignalOrUncaughtExceptionWritesAReportAndTheProcessStillDies) {
  struct Case {
    const char* how;
    int signal;
    const char* cause;
  };
  // An uncaught exception ends in std::terminate, which aborts, so "throw" and "abort" share
  // SIGABRT and only the cause line tells them apart.
  const Case cases[] = {
      {"segv", SIGSEGV, "cause: SIGSEGV"},
      {"abort", SIGABRT, "cause: SIGABRT"},
      {"throw", SIGABRT, "cause: uncaught exception: std::runtime_error: the tower fell over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    mb::test::TempDir dir("mb-crash-report");
    mb::test::ProcessOptions options;
    // The sanitizers would take the fatal signals themselves; the reporter is under test.
    options.env["ASAN_OPTIONS"] =
        "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0";
    options.timeoutSeconds = 60;
    const auto result = mb::test::runProcess(
        {MB_TEST_BIN_DIR "/crash_child", c.how, dir.path().string(), "crash-test-app"}, options);
    // A death by signal is expected as 128 plus its number, on Linux 139 for SIGSEGV (11) and 134
    // for SIGABRT (6). A reporter that swallowed the signal and exited normally would fail here.
    EXPECT_EQ(result.status, 128 + c.signal) << result.err;

    const auto reports = reportsIn(dir.path());
    ASSERT_EQ(reports.size(), 1u) << result.err;
    const std::string report = readAll(reports[0]);
    EXPECT_NE(report.find("app: crash-test-app"), std::string::npos) << report;
    EXPECT_NE(report.find(c.cause), std::string::npos) << report;
    EXPECT_NE(report.find("time: "), std::string::npos);
    // Symbolised, with source lines from the debug information.
    EXPECT_NE(report.find("crashOnPurpose"), std::string::npos) << report;
    EXPECT_NE(report.find("crash_child.cpp"), std::string::npos) << report;
    EXPECT_NE(result.err.find("Crash report written to " + reports[0].string()), std::string::npos);

    mb::LogCapture logs;
    EXPECT_EQ(mb::CrashReporter::reportWaiting(dir.path()), reports[0]);
    EXPECT_EQ(logs.count(mb::LogLevel::Warning,
                         "crash report from the last run is waiting: " + reports[0].string()),
              1);
  }
}

TEST(CrashReportTest, TheNextStartOfTheGameNoticesTheReport) {
  mb::test::TempDir dir("mb-crash-next");
  mb::test::ProcessOptions options;
  // Leak detection is all that needs turning off here, as AddressSanitizer leaves SIGABRT alone by
  // default.
  options.env["ASAN_OPTIONS"] = "detect_leaks=0";
  const auto crashed = mb::test::runProcess(
      {MB_TEST_BIN_DIR "/crash_child", "abort", dir.path().string(), "merge-bastion"}, options);
  ASSERT_EQ(crashed.status, 128 + SIGABRT);
  const auto reports = reportsIn(dir.path());
  ASSERT_EQ(reports.size(), 1u);

  mb::LogCapture logs;
  // Kept in a named string because argv holds only a pointer into it, which must stay valid until
  // runMain returns.
  const std::string data = dir.path().string();
  const char* argv[] = {"merge-bastion", "--headless", "--frames", "1", "--data-dir", data.c_str()};
  std::ostringstream out, err;
  ASSERT_EQ(mb::app::runMain(6, argv, out, err), mb::app::kExitOk) << err.str();
  EXPECT_EQ(logs.count(mb::LogLevel::Warning, "waiting: " + reports[0].string()), 1);
}

TEST(CrashReportTest, NoReportNoLine) {
  mb::test::TempDir dir("mb-crash-none");
  mb::LogCapture logs;
  EXPECT_EQ(mb::CrashReporter::reportWaiting(dir.path()), std::nullopt);
  // The folder "missing" is never created, so this covers a first start with no data folder: no
  // report, no exception and no log line.
  EXPECT_EQ(mb::CrashReporter::reportWaiting(dir / "missing"), std::nullopt);
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
