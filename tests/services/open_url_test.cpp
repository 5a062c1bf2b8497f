// Opening pages in the browser: only web addresses, passed as one argument, no shell.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/network.h"
#include "platform/publisher.h"
#include "support/temp_dir.h"

namespace {

// The opener is swapped for a helper program that writes its argument count and then its arguments
// to a file, so a test reads exactly what was launched and no browser opens.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mb::setUrlOpener(MB_TEST_BIN_DIR "/record_args");
    // Set in this process's environment before any opener starts, because the helper learns from
    // it where to write.
    setenv("MB_RECORD_ARGS_TO", record.string().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("MB_RECORD_ARGS_TO");
    mb::setUrlOpener("xdg-open");
    // The pages test changes the process-wide service settings, so they go back to the defaults
    // for whatever runs next.
    mb::CoreService::configure({});
  }
  // What the opener was started with, once it has written it (bounded wait).
  std::string recorded() {
    // At most 1000 waits of 10 ms, about ten seconds. If the file never appears, the stream fails
    // to open and the result is an empty string, which matches no expectation.
    for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  mb::test::TempDir dir{"mb-open-url"};
  std::filesystem::path record = dir / "args.txt";
  mb::LogCapture logs;
};

TEST_F(OpenUrlTest, OnlyWebAddressesAreOpened) {
  const char* refused[] = {
      "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/",      "",
      "https://",           "example.com",         "https://example.com/a b", "http://x\n--help"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    logs.clear();
    EXPECT_FALSE(mb::openUrl(url));
    EXPECT_EQ(logs.count(mb::LogLevel::Error, "Not opening"), 1);
  }
  // openUrl doesn't wait for the program it starts, so a wrongly started opener needs a moment to
  // write before a missing file proves anything.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(record)) << "the opener never ran";
}

TEST_F(OpenUrlTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  // A shell would act on the semicolon, the $( ), the bar and the backticks. Arriving unchanged as
  // one argument shows that none was involved; the upper-case scheme must pass too.
  const std::string url = "HTTPS://example.com/p?q=1;touch%20x&r=$(id)|`id`";
  ASSERT_TRUE(mb::openUrl(url));
  EXPECT_EQ(recorded(), "1\n" + url + "\n");
}

TEST_F(OpenUrlTest, TheCoreServicePagesAreTheSettingsAddresses) {
  mb::ServiceSettings s;
  s.privacyPolicyUrl = "https://example.com/privacy";
  mb::CoreService::configure(s);
  ASSERT_TRUE(mb::CoreService::OpenPrivacyPolicy());
  EXPECT_EQ(recorded(), "1\nhttps://example.com/privacy\n");
}

TEST_F(OpenUrlTest, AnOpenerThatCannotStartIsOneLine) {
  mb::setUrlOpener(MB_TEST_BIN_DIR "/no-such-program");
  EXPECT_FALSE(mb::openUrl("https://example.com/"));
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "could not be started"), 1);
}

}  // namespace
