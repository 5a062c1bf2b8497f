/*
 * Feeds hand-built argument lists to parseOptions and checks the Options it fills, the exact or
 * partial error text, and the help text. The parse helper adds the program name, so a case lists
 * only what a player would type, and each call gets a fresh Options so no value carries over from
 * an earlier one. The last test stands apart: it changes the process environment to see which
 * folder defaultDataDir picks.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace mb::app {
namespace {

// The list is taken by value, so inserting the program name changes only this copy: {"--frames",
// "120"} arrives as a count of 3. The pointers are borrowed, so their strings must outlive the
// call.
bool parse(std::vector<const char*> args, Options& out, std::string& error) {
  args.insert(args.begin(), "merge-bastion");
  return parseOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(Options, EveryOptionIsReadAndListedInTheHelp) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse(
      {"--headless", "--frames", "120", "--seed", "4294967295", "--data-dir", "/tmp/x", "--script", "-"}, o,
      error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  // The largest 32-bit unsigned value; the next test shows 4294967296 refused.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.script, "-");

  // A second Options and a second call are needed because --offscreen and --headless are refused
  // together.
  Options shown;
  ASSERT_TRUE(
      parse({"--offscreen", "--size", "720x1280", "--fullscreen", "--screenshot", "shot.png"}, shown, error))
      << error;
  EXPECT_TRUE(shown.offscreen);
  EXPECT_TRUE(shown.fullscreen);
  EXPECT_EQ(shown.width, 720);
  EXPECT_EQ(shown.height, 1280);
  EXPECT_TRUE(shown.sizeGiven) << "a size typed wins over the one the window was left at";
  EXPECT_EQ(shown.screenshot, "shot.png");
  Options elsewhere;
  ASSERT_TRUE(parse({"--assets", "/opt/mb/data"}, elsewhere, error)) << error;
  EXPECT_EQ(elsewhere.assetsDir, "/opt/mb/data");
  Options defaults;
  ASSERT_TRUE(parse({}, defaults, error));
  EXPECT_EQ(defaults.width, 540);
  EXPECT_EQ(defaults.height, 960);
  EXPECT_FALSE(defaults.assetsDir) << "the folder beside the program, unless asked";
  EXPECT_FALSE(defaults.sizeGiven);

  // "--assets DIR" also demands the value's placeholder, while the other entries need only the
  // option's name somewhere in the text.
  for (const char* name :
       {"--headless", "--frames", "--seed", "--data-dir", "--script", "--help", "--version", "--offscreen",
        "--size", "--fullscreen", "--screenshot", "--assets DIR"})
    EXPECT_NE(helpText().find(name), std::string::npos) << name;
}

TEST(Options, BadOptionsAreRefusedWithAReason) {
  struct Case {
    std::vector<const char*> args;
    const char* reason;
  };
  // Each reason is a fragment looked for anywhere in the error. The values sit just past a rule:
  // "12x" starts as a number but is refused whole, and a height of 20000 exceeds the 16384 limit.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-3"}, "whole number of at least 0"},
      {{"--frames", "12x"}, "whole number of at least 0"},
      {{"--seed", "4294967296"}, "0 to 4294967295"},
      {{"--seed", "abc"}, "0 to 4294967295"},
      {{"--data-dir", ""}, "needs a folder"},
      {{"--script", ""}, "standard input"},
      {{"--fly"}, "unknown option '--fly'"},
      {{"--size"}, "--size needs a value"},
      {{"--size", "540"}, "WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "WIDTHxHEIGHT"},
      {{"--size", "540x"}, "WIDTHxHEIGHT"},
      {{"--size", "540x20000"}, "WIDTHxHEIGHT"},
      {{"--screenshot", ""}, "needs a file"},
      {{"--assets"}, "--assets needs a value"},
      {{"--assets", ""}, "--assets needs a folder"},
      {{"--headless", "--screenshot", "x.png"}, "use --offscreen"},
      {{"--offscreen", "--headless"}, "cannot be used together"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Options, ErrorsEchoAnArgumentCutAndEscaped) {
  // 1 << 20 makes 1048576 nines. The cases keep only pointers into this string, so it must outlive
  // them.
  const std::string mib(1 << 20, '9');
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  // Here the whole message must match: 80 characters, an ellipsis and the full byte count for a
  // long argument, and two hex digits for a control byte, so a tab reads \x09.
  const Case cases[] = {
      {{"--frames", mib.c_str()},
       "--frames needs a whole number of at least 0, not '" + std::string(80, '9') + "…' (1048576 bytes)"},
      {{"--size", mib.c_str()},
       "--size needs WIDTHxHEIGHT from 1 to 16384, like 540x960, not '" + std::string(80, '9') +
           "…' (1048576 bytes)"},
      {{mib.c_str()}, "unknown option '" + std::string(80, '9') + "…' (1048576 bytes) (see --help)"},
      {{"--autoplay", "\t\x7f"}, "--autoplay needs a number of attempts of at least 1, not '\\x09\\x7f'"},
      {{"--seed", "12\x1b"}, "--seed needs a whole number from 0 to 4294967295, not '12\\x1b'"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(Options, DefaultDataFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before the first setenv, which may invalidate the pointer getenv returned. After that
  // the pointer is only tested for null, which tells an unset variable from an empty one.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(defaultDataDir(), "/data/xdg/merge-bastion");
  // A relative path does not count, so the result must come from HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(defaultDataDir(), "/home/player/.local/share/merge-bastion");
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace mb::app
