// The service settings file and its command-line overrides.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "platform/log.h"
#include "platform/service_settings.h"
#include "support/temp_dir.h"

namespace {

using mb::LogLevel;
using mb::ServiceSettings;

class SettingsTest : public ::testing::Test {
 protected:
  // Writes the text into the test's own directory and returns the path. The temporary stream
  // closes at the end of its statement, so the content is on disk before a loader opens it. Tests
  // that need several files at once pass distinct names.
  std::filesystem::path file(const std::string& text, const std::string& name = "settings.json") {
    const auto path = dir / name;
    std::ofstream(path) << text;
    return path;
  }
  mb::test::TempDir dir{"mb-settings"};
  mb::LogCapture logs;
};

TEST_F(SettingsTest, TheShippedFileLoadsCleanlyAndMatchesTheBuiltInDefaults) {
  const ServiceSettings loaded = mb::loadServiceSettings(mb::defaultServiceSettingsFile());
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
  const ServiceSettings builtIn;
  EXPECT_EQ(loaded.channel, builtIn.channel);
  EXPECT_EQ(loaded.crashAppId, builtIn.crashAppId);
  EXPECT_EQ(loaded.privacyPolicyUrl, builtIn.privacyPolicyUrl);
  EXPECT_EQ(loaded.countryLookupUrl, builtIn.countryLookupUrl);
  EXPECT_EQ(loaded.httpTimeoutSeconds, builtIn.httpTimeoutSeconds);
  EXPECT_EQ(loaded.adCountdownSeconds, builtIn.adCountdownSeconds);
  EXPECT_EQ(loaded.ads, builtIn.ads);
}

TEST_F(SettingsTest, AFileOverridesTheFieldsItHasAndABadFieldKeepsItsDefault) {
  const ServiceSettings s = mb::loadServiceSettings(file(R"json({
    "channel": "vivo", "httpTimeoutSeconds": 2.5, "ads": "sometimes",
    "adCountdownSeconds": "five", "privacyPolicyUrl": "javascript:alert(1)", "colour": "red"})json"));
  EXPECT_EQ(s.channel, "vivo");
  // A valid field takes effect even though bad ones surround it: each field is judged on its own.
  EXPECT_EQ(s.httpTimeoutSeconds, 2.5);
  EXPECT_EQ(s.ads, "ready");
  EXPECT_EQ(s.adCountdownSeconds, 5.0);
  EXPECT_EQ(s.privacyPolicyUrl, ServiceSettings{}.privacyPolicyUrl);
  // The empty text matches every error line, so this is the total: three bad values and one
  // unknown key. The loop below then ties one line to each key, which rules out a key reported
  // twice hiding another that was missed.
  EXPECT_EQ(logs.count(LogLevel::Error, ""), 4);
  for (const char* key : {"'ads'", "'adCountdownSeconds'", "'privacyPolicyUrl'", "'colour'"})
    EXPECT_EQ(logs.count(LogLevel::Error, key), 1) << key;
}

TEST_F(SettingsTest, AMissingOrMalformedFileGivesOneLineAndTheDefaults) {
  // The first path is never created, the second file lacks its closing brace, and the third is
  // valid JSON whose top level is an array.
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {dir / "nothing-here.json", "missing"},
      {file("{\"channel\": \"vivo\"", "cut.json"), "not a JSON object"},
      {file("[1, 2]", "array.json"), "not a JSON object"},
  };
  for (const auto& [path, why] : cases) {
    SCOPED_TRACE(why);
    logs.clear();
    const ServiceSettings s = mb::loadServiceSettings(path);
    // The cut file did say "vivo", so the default here shows that nothing is kept from a file that
    // fails to parse.
    EXPECT_EQ(s.channel, "official");
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.count(LogLevel::Error, why), 1);
  }
}

TEST_F(SettingsTest, SetAssignmentsParseByTheKeysType) {
  struct Case {
    const char* assignment;
    bool ok;
    // Empty for the accepted rows. Searching for an empty string succeeds in any text, so for
    // those rows only the return value is really tested.
    const char* errorHas;
  };
  const Case cases[] = {
      {"channel=huawei", true, ""},
      {"httpTimeoutSeconds=0.5", true, ""},
      {"interstitialEveryLevels=4", true, ""},
      {"ads=fail", true, ""},
      {"exitDialog=game", true, ""},
      {"exitDialog=platform", true, ""},
      {"exitDialog=none", false, "platform or game"},
      {"consentLookup=true", true, ""},
      {"consentLookup=yes", false, "auto, true or false"},
      {"countryLookupUrl=", true, ""},  // no look-up at all
      {"countryLookupUrl=ftp://geo.example", false, "http"},
      {"privacyPolicyUrl=", false, "http"},
      {"channel=", false, "needs a name"},
      {"httpTimeoutSeconds=fast", false, "needs a number"},
      {"httpTimeoutSeconds=0", false, "above 0"},
      {"interstitialEveryLevels=1.5", false, "whole number"},
      {"ads=maybe", false, "ready, unavailable or fail"},
      {"moreGamesUrl=file:///etc/passwd", false, "http"},
      {"volume=3", false, "unknown setting 'volume'"},
      {"channel", false, "KEY=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    // Fresh settings and a fresh error text for each row, so a message left by one row can't
    // satisfy the next.
    ServiceSettings s;
    std::string error;
    EXPECT_EQ(mb::applyServiceSetting(s, c.assignment, error), c.ok);
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
  }
  // The table only checks what is accepted. These assignments check that the values arrive, and
  // that the second leaves the first in place because both go into the same object.
  ServiceSettings s;
  std::string error;
  ASSERT_TRUE(mb::applyServiceSetting(s, "httpTimeoutSeconds=0.5", error));
  ASSERT_TRUE(mb::applyServiceSetting(s, "interstitialEveryLevels=4", error));
  EXPECT_EQ(s.httpTimeoutSeconds, 0.5);
  EXPECT_EQ(s.interstitialEveryLevels, 4);
}

TEST_F(SettingsTest, TheCommandLineRefusesABadOverrideAndListsTheKeys) {
  // Kept in a named string because argv holds only a pointer into it, which must stay valid until
  // runMain returns.
  const std::string data = (dir / "data").string();
  const char* argv[] = {"merge-bastion", "--headless", "--frames", "1",
                        "--data-dir",    data.c_str(), "--set",    "bogus=1"};
  std::ostringstream out, err;
  // The 8 is the number of entries in argv and must follow any change to the list, since the array
  // has no terminating null.
  EXPECT_EQ(mb::app::runMain(8, argv, out, err), mb::app::kExitUsage);
  EXPECT_NE(err.str().find("unknown setting 'bogus'"), std::string::npos) << err.str();

  const char* help[] = {"merge-bastion", "--help"};
  std::ostringstream helpOut;
  EXPECT_EQ(mb::app::runMain(2, help, helpOut, err), mb::app::kExitOk);
  EXPECT_NE(helpOut.str().find("--set KEY=VALUE"), std::string::npos);
  // Finding one key in the help text shows that the help names the settings and not just the
  // option's syntax.
  EXPECT_NE(helpOut.str().find("httpTimeoutSeconds"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(SettingsTest, ScriptsSwitchAdsAndOverridesReachTheServices) {
  const std::string data = (dir / "data").string();
  const std::string script = file("ads unavailable\nads close\nads sometimes\n", "ads.script").string();
  // The --set option appears twice with different keys, and both assignments must be taken.
  const char* argv[] = {"merge-bastion", "--headless", "--data-dir",   data.c_str(), "--set",
                        "ads=fail",      "--set",      "channel=vivo", "--script",   script.c_str()};
  std::ostringstream out, err;
  EXPECT_EQ(mb::app::runMain(10, argv, out, err), mb::app::kExitUsage);
  EXPECT_NE(err.str().find("ads.script:3: ads needs ready, unavailable, fail or close"), std::string::npos)
      << err.str();
  // The script's first line took effect despite the --set that chose "fail" at the start and
  // despite the bad line further down, so a script can change the ad mode while the game runs.
  EXPECT_EQ(logs.count(LogLevel::Info, "Ads now unavailable"), 1);
  // The text reads "channel: vivo": the second override reached the service that reports the
  // channel.
  EXPECT_EQ(logs.count(LogLevel::Info, "渠道：vivo"), 1);
}

}  // namespace
