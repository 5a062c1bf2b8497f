// Where the game finds its data: beside its own binary (../share/merge-bastion), in
// $MB_ASSETS_DIR, or in --assets DIR, which wins. A folder that is not there stops the start
// with one line naming where the game looked, before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the real game binary as a child process with different assets folders and judges it from
// outside, by exit status, output and the files it leaves. One test sends it to folders that do
// not exist; the other gives it copies of the shipped folder, one of them damaged, to show which
// folder is read. Both fix MB_ASSETS_DIR for each run.
const fs::path kShipped = fs::path(MB_SOURCE_DIR) / "assets";

// Counts newlines, so a message without a closing newline counts as 0 lines and fails a check for
// 1.
long lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(AssetsFolder, AMissingFolderIsOneLineNamingWhereTheGameLooked) {
  mb::test::TempDir dir;
  // A copy of the program with nothing around it looks in its own ../share/merge-bastion.
  fs::create_directories(dir / "alone/bin");
  fs::copy_file(MB_GAME_BINARY, dir / "alone/bin/merge-bastion");
  const std::string missing = (dir / "no-such-folder").string();
  struct Case {
    const char* name;
    std::string binary;
    std::vector<std::string> options;
    std::optional<std::string> variable;  // MB_ASSETS_DIR
    std::string lookedIn;
  };
  // In the second case the variable names a good folder, so the game could only fail by obeying
  // --assets.
  const Case cases[] = {
      {"--assets", MB_GAME_BINARY, {"--assets", missing}, std::nullopt, missing},
      {"--assets wins over the variable", MB_GAME_BINARY, {"--assets", missing}, kShipped.string(), missing},
      {"the variable", MB_GAME_BINARY, {}, missing, missing},
      {"beside a copied program",
       (dir / "alone/bin/merge-bastion").string(),
       {},
       std::nullopt,
       (dir / "alone/share/merge-bastion").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases can share this path because each must leave it uncreated.
    const fs::path data = dir / "data";
    std::vector<std::string> argv = {c.binary, "--headless", "--frames", "10", "--data-dir", data.string()};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    mb::test::ProcessOptions o;
    o.env["MB_ASSETS_DIR"] = c.variable;
    const auto r = mb::test::runProcess(argv, o);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    // Searching back from position 0 can only match at the very start. The space after the path
    // makes sure it ends there and is not the beginning of a longer one.
    EXPECT_EQ(r.err.rfind("merge-bastion: no assets folder at " + c.lookedIn + " ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(data)) << "nothing is written for a game that cannot start";
  }
}

TEST(AssetsFolder, TheGamePlaysFromACopiedFolderAndReadsThatCopy) {
  mb::test::TempDir dir;
  const fs::path copy = dir / "copy";
  fs::copy(kShipped, copy, fs::copy_options::recursive);
  const fs::path damaged = dir / "damaged";
  fs::copy(kShipped, damaged, fs::copy_options::recursive);
  // Opening the stream empties the copied file, and the temporary closes at the end of the
  // statement, so the broken text is on disk before the game starts.
  std::ofstream(damaged / "levels.json") << "{ not json";
  struct Case {
    const char* name;
    fs::path folder;
    int status;
    const char* error;  // the start of standard error
  };
  const Case cases[] = {
      {"a sound copy", copy, 0, ""},
      {"a damaged copy", damaged, 2, "assets/levels.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so progress saved by the first run cannot reach the second.
    mb::test::TempDir data;
    mb::test::ProcessOptions o;
    o.env["MB_ASSETS_DIR"] = "/nonexistent";  // --assets wins
    const auto r = mb::test::runProcess({MB_GAME_BINARY, "--headless", "--autoplay", "1", "--seed", "3",
                                         "--assets", c.folder.string(), "--data-dir", data.path().string()},
                                        o);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
    // Status 0 alone would not show that anything was played, so the report of the first attempt
    // is looked for too.
    if (c.status == 0) {
      EXPECT_NE(r.out.find("\"attempt\":1"), std::string::npos) << "the bot played: " << r.out;
    }
  }
}

}  // namespace
