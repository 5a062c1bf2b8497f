/*
 * Exercises DataFiles, which reads, writes, appends, removes and sets aside files by name inside
 * one data folder. The fixture places that folder inside a temporary one, and the tests look at
 * the disk directly through slurp() and listing(), so a result does not rest on the class's own
 * answers. A LogCapture counts the logged lines, because whether a failure is quiet or logged is
 * part of what is checked. The later tests cover names and links leading outside, replacement
 * under a reader, and failing writes.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <set>
#include <thread>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are. A file that cannot be opened gives an empty string,
// not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lists direct children only, files and folders alike. The set makes comparisons independent of
// directory order.
std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The data folder sits one level down so that escapes would land somewhere visible.
class DataFilesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so root must stay above dataDir, and dataDir above
  // files. The folder itself is made only in the body, after DataFiles has been constructed with
  // its path.
  DataFilesTest() : dataDir(root / "data"), files(dataDir) { fs::create_directories(dataDir); }
  test::TempDir root;
  fs::path dataDir;
  DataFiles files;
  LogCapture capture;
};

TEST_F(DataFilesTest, WriteReadAppendExistsRemoveLifecycle) {
  EXPECT_FALSE(files.exists("notes.txt"));
  EXPECT_EQ(files.read("notes.txt"), std::nullopt);
  EXPECT_FALSE(files.remove("notes.txt"));

  ASSERT_TRUE(files.write("notes.txt", "one"));
  EXPECT_TRUE(files.exists("notes.txt"));
  EXPECT_EQ(files.read("notes.txt"), "one");
  ASSERT_TRUE(files.append("notes.txt", "\ntwo"));
  EXPECT_EQ(slurp(dataDir / "notes.txt"), "one\ntwo");
  ASSERT_TRUE(files.write("notes.txt", ""));
  // An empty file reads as an empty string, which is distinct from the nullopt of a missing one.
  EXPECT_EQ(files.read("notes.txt"), "");

  EXPECT_TRUE(files.append("fresh.log", "first"));  // append makes the file
  EXPECT_EQ(files.read("fresh.log"), "first");

  EXPECT_TRUE(files.remove("notes.txt"));
  EXPECT_FALSE(files.exists("notes.txt"));
  EXPECT_FALSE(files.remove("notes.txt"));
  // A missing file is an ordinary answer, not an error.
  EXPECT_EQ(capture.lines().size(), 0u);
}

TEST_F(DataFilesTest, BinaryContentIsKeptByteForByte) {
  std::string bytes;
  // As 31 is odd, each run of 256 steps produces every byte value once, zero and both line-ending
  // bytes included.
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 31 % 256));
  ASSERT_TRUE(files.write("blob.bin", bytes));
  EXPECT_EQ(files.read("blob.bin"), bytes);
}

// Joining a std::filesystem path with an absolute one drops the left side, so the slash has to be
// taken off before the name is joined to the folder.
TEST_F(DataFilesTest, LeadingSlashMeansTheDataFolder) {
  ASSERT_TRUE(files.write("/Timer_Chest.txt", "1700000000"));
  EXPECT_EQ(slurp(dataDir / "Timer_Chest.txt"), "1700000000");
  EXPECT_EQ(files.read("Timer_Chest.txt"), "1700000000");
  EXPECT_TRUE(files.exists("/Timer_Chest.txt"));
  EXPECT_TRUE(files.append("/Timer_Chest.txt", "+"));
  EXPECT_EQ(files.read("/Timer_Chest.txt"), "1700000000+");
  EXPECT_TRUE(files.remove("/Timer_Chest.txt"));
  EXPECT_EQ(files.resolve("/a.txt"), dataDir / "a.txt");
}

TEST_F(DataFilesTest, SubfoldersInsideTheDataFolderAreMadeOnWrite) {
  ASSERT_TRUE(files.write("saves/slot1/game.json", "{}"));
  EXPECT_EQ(slurp(dataDir / "saves" / "slot1" / "game.json"), "{}");
  ASSERT_TRUE(files.append("/logs/run.txt", "x"));
  EXPECT_EQ(files.read("logs/run.txt"), "x");
  // A "." between folders is harmless and accepted, unlike the names made only of dots and slashes
  // that are refused below.
  EXPECT_EQ(files.read("saves/./slot1/game.json"), "{}");
}

TEST_F(DataFilesTest, NamesThatWouldLeaveTheFolderAreRefusedEverywhere) {
  // Something to aim at just outside the data folder.
  { std::ofstream(root / "x") << "outside"; }
  // Parent steps are refused even where the result would stay inside, as in "a/../x", and
  // backslashes count as separators. "//x" still starts with a slash once one is removed. The last
  // two strings are given explicit lengths, since otherwise they would end at their zero byte.
  const std::string names[] = {
      "",     "/",    "../x", "a/../../x", "..",        "a/..", "a/../x", "//x", "/" + (root / "x").string(),
      "sub/", ".",    "./",   "..\\x",     "a\\..\\x",  std::string("x\0.txt", 6), std::string("\0", 1),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    capture.clear();
    EXPECT_EQ(files.read(name), std::nullopt);
    EXPECT_FALSE(files.write(name, "pwned"));
    EXPECT_FALSE(files.append(name, "pwned"));
    EXPECT_FALSE(files.exists(name));
    EXPECT_FALSE(files.remove(name));
    EXPECT_FALSE(files.keepAside(name));
    // Six calls, six lines: each operation refuses the name itself and logs it exactly once.
    EXPECT_EQ(capture.count(LogLevel::Error, "Refusing data file name"), 6);
    EXPECT_EQ(capture.lines().size(), 6u);
  }
  EXPECT_EQ(slurp(root / "x"), "outside");
  // Nothing new may appear on either level, not even a subfolder made before the refusal.
  EXPECT_EQ(listing(root.path()), (std::set<std::string>{"data", "x"}));
  EXPECT_TRUE(listing(dataDir).empty());
}

TEST_F(DataFilesTest, LinksInsideTheFolderCannotLeadOutOfIt) {
  fs::create_directories(root / "elsewhere");
  { std::ofstream(root / "secret.txt") << "secret"; }
  // These names look harmless as text; only following the links on disk shows that they lead out.
  fs::create_directory_symlink(root / "elsewhere", dataDir / "out");
  fs::create_symlink(root / "secret.txt", dataDir / "secret.txt");
  fs::create_directories(dataDir / "real");
  fs::create_directory_symlink(dataDir / "real", dataDir / "alias");

  EXPECT_FALSE(files.write("out/x.txt", "pwned"));
  EXPECT_EQ(files.read("secret.txt"), std::nullopt);
  EXPECT_FALSE(files.append("secret.txt", "pwned"));
  // One line for each refused call: the write through the linked folder, then the read and the
  // append through the linked file.
  EXPECT_EQ(capture.count(LogLevel::Error, "leads outside the data folder"), 3);
  EXPECT_TRUE(listing(root / "elsewhere").empty());
  EXPECT_EQ(slurp(root / "secret.txt"), "secret");

  // A link that stays inside is fine.
  EXPECT_TRUE(files.write("alias/in.txt", "ok"));
  EXPECT_EQ(slurp(dataDir / "real" / "in.txt"), "ok");
}

TEST_F(DataFilesTest, WriteReplacesAtomicallyAndLeavesNoTemporaries) {
  const std::string oldText(100000, 'o');
  ASSERT_TRUE(files.write("save.json", oldText));
  std::ifstream reader(dataDir / "save.json", std::ios::binary);  // opened before the replace
  ASSERT_TRUE(reader.is_open());

  ASSERT_TRUE(files.write("save.json", "new"));

  // The handle opened earlier still refers to the old file if the new one was put in its place by
  // name. Overwriting in place would have changed what this handle reads.
  const std::string seenByOldHandle{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
  // Compared inside EXPECT_TRUE so that a failure reports a size, not 100000 characters.
  EXPECT_TRUE(seenByOldHandle == oldText) << "the old handle saw " << seenByOldHandle.size() << " bytes";
  EXPECT_EQ(files.read("save.json"), "new");
  EXPECT_EQ(listing(dataDir), std::set<std::string>{"save.json"});
}

TEST_F(DataFilesTest, ReadersNeverSeeAHalfWrittenFile) {
  // Different letters and different lengths, so a truncated or mixed file equals neither text.
  const std::string a(64 * 1024, 'a'), b(96 * 1024, 'b');
  ASSERT_TRUE(files.write("save.json", a));
  std::atomic<bool> done{false};
  std::atomic<int> reads{0}, torn{0};
  std::thread reader([&] {
    while (!done) {
      const std::string seen = slurp(dataDir / "save.json");
      // A moment with no file would count as torn too, because slurp() then returns an empty
      // string.
      if (seen != a && seen != b) ++torn;
      ++reads;
    }
  });
  for (int i = 0; i < 100; ++i) {
    // The file starts as a and the first round writes b, so every write really changes the
    // content.
    EXPECT_TRUE(files.write("save.json", i % 2 ? a : b));
    // Let at least one whole read happen between writes (no clock involved).
    for (const int before = reads; reads == before;) std::this_thread::yield();
  }
  // Must be set before the join, or the reader would loop forever.
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST_F(DataFilesTest, FailedWriteIsLoggedAndCleansUpItsTemporary) {
  // A folder that has something in it cannot be replaced by a file, so the write fails at its
  // target.
  fs::create_directories(dataDir / "taken" / "inner");  // a folder where the file should go
  EXPECT_FALSE(files.write("taken", "text"));
  EXPECT_EQ(capture.count(LogLevel::Error, "Cannot write"), 1);
  EXPECT_EQ(listing(dataDir), std::set<std::string>{"taken"});
  EXPECT_TRUE(fs::is_directory(dataDir / "taken" / "inner"));
}

TEST_F(DataFilesTest, InputOutputFailuresAreLoggedOnce) {
  fs::create_directories(dataDir / "folder");
  EXPECT_EQ(files.read("folder"), std::nullopt);
  EXPECT_EQ(capture.count(LogLevel::Error, "Cannot read"), 1);
  EXPECT_FALSE(files.exists("folder"));  // not a regular file

  // A data "folder" that is really a file: nothing can be written under it.
  { std::ofstream(root / "plain") << "p"; }
  // The parent path is a regular file, so creating anything below it fails. Reading there just
  // finds nothing, which is why three calls log only two lines.
  DataFiles broken(root / "plain");
  capture.clear();
  EXPECT_FALSE(broken.write("a.txt", "x"));
  EXPECT_FALSE(broken.append("a.txt", "x"));
  EXPECT_EQ(broken.read("a.txt"), std::nullopt);  // missing, quietly
  EXPECT_EQ(capture.count(LogLevel::Error, "Cannot write"), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "Cannot append"), 1);
  EXPECT_EQ(capture.lines().size(), 2u);
}

// Setting aside moves the file away, so the name is free for the next write. Two bad files from
// the same name must get different new names.
TEST_F(DataFilesTest, KeepAsideNeverOverwritesAnEarlierBadFile) {
  ASSERT_TRUE(files.write("save.json", "first bad"));
  const auto first = files.keepAside("save.json");
  ASSERT_TRUE(first);
  ASSERT_TRUE(files.write("save.json", "second bad"));
  const auto second = files.keepAside("/save.json");
  ASSERT_TRUE(second);

  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->parent_path(), dataDir);
  // rfind with position 0 matches only at the beginning, so this is a starts-with test.
  EXPECT_EQ(first->filename().string().rfind("save.json.bad-", 0), 0u);
  EXPECT_EQ(slurp(*first), "first bad");
  EXPECT_EQ(slurp(*second), "second bad");
  EXPECT_FALSE(files.exists("save.json"));

  // Unlike reading, setting aside a missing file is logged as an error.
  EXPECT_FALSE(files.keepAside("gone.json"));
  EXPECT_EQ(capture.count(LogLevel::Error, "Cannot move"), 1);
}

}  // namespace
}  // namespace mb

namespace mb {
namespace {

TEST(DataFilesWithoutFolder, EveryOperationIsRefusedInsteadOfTouchingTheWorkingFolder) {
  LogCapture logs;
  // Braces matter here: with parentheses this line would declare a function.
  DataFiles files{std::filesystem::path()};
  // With an empty folder path, the joined name would be relative and land in the working folder;
  // the check below looks there directly.
  EXPECT_FALSE(files.write("/Timer_x.txt", "{}"));
  EXPECT_FALSE(files.read("/Timer_x.txt"));
  EXPECT_FALSE(std::filesystem::exists("Timer_x.txt"));
  EXPECT_EQ(logs.count(LogLevel::Error, "this run has no data folder"), 2);
}

}  // namespace
}  // namespace mb
