/*
 * Checks that records turned into JSON text and back keep their values, and that input which
 * cannot be used leaves the target record alone. The first tests go through toJson and fromJson in
 * memory; the JsonFileTest ones go through writeJsonFile and readJsonFile in a temporary folder.
 * Targets mostly start as sample(), whose fields all differ from the type's defaults, so a
 * half-written record, a reset one and an untouched one compare differently.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

struct Wave {
  int index = 1;
  std::string name = "first";
  float speed = 1.5f;
  std::vector<int> enemies{1, 2};
  bool boss = false;
  bool operator==(const Wave&) const = default;
};
MB_JSON_RECORD(Wave, index, name, speed, enemies, boss)

struct Level {
  std::string id = "meadow";
  Wave wave;
  std::map<std::string, int> drops;
  bool operator==(const Level&) const = default;
};
MB_JSON_RECORD(Level, id, wave, drops)

// Recognisably not the defaults, so "unchanged" and "reset" cannot be confused.
Level sample() {
  Level l;
  l.id = "castle \"north\" ☃";
  // 0.1f has no exact binary form and the name holds a newline and a tab, so text with too few
  // digits or missing escapes would not compare equal.
  l.wave = {7, "goblins\n\ttab", 0.1f, {3, -4, 5}, true};
  l.drops = {{"gold", 120}, {"gem", 2}};
  return l;
}

TEST(Json, RecordsRoundTripExactly) {
  const Level original = sample();
  Level back;
  ASSERT_TRUE(fromJson(toJson(original), back, "level"));
  EXPECT_EQ(back, original);
  EXPECT_EQ(back.wave.speed, 0.1f);  // a float survives the trip through double and text
}

TEST(Json, MissingFieldsKeepTheirDefaults) {
  struct Case {
    const char* text;
    Level want;
  };
  Level onlyId;
  onlyId.id = "swamp";
  Level nestedBoss;
  nestedBoss.wave.boss = true;
  Level emptyDrops;
  // An empty array that is present in the text replaces the default {1, 2}; only an absent key
  // keeps it.
  emptyDrops.wave.enemies = {};
  const Case cases[] = {
      {"{}", Level{}},
      {R"({"id":"swamp"})", onlyId},
      {R"({"wave":{"boss":true}})", nestedBoss},
      {R"({"wave":{"enemies":[]}, "unknown": [1, 2]})", emptyDrops},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Level out = sample();  // defaults come from the type, not from what `out` held
    ASSERT_TRUE(fromJson(c.text, out, "level"));
    EXPECT_EQ(out, c.want);
  }
}

TEST(Json, BadTextIsLoggedOnceAndLeavesTheRecordAlone) {
  // Three kinds of failure: text that is not one complete JSON value, valid JSON whose top level
  // is not an object, and objects holding a value of the wrong type. A null counts as a wrong
  // type, not as a missing field.
  const char* cases[] = {
      "",
      "{",
      "not json",
      R"({"id":"x"} trailing)",
      "[1, 2]",
      "42",
      "null",
      R"({"id": 3})",
      R"({"wave": {"index": "five"}})",
      R"({"wave": []})",
      R"({"wave": {"enemies": {"a": 1}}})",
      R"({"drops": {"gold": "lots"}})",
      R"({"wave": {"index": null}})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    LogCapture capture;
    Level out = sample();
    EXPECT_FALSE(fromJson(text, out, "level meadow.json"));
    EXPECT_EQ(out, sample());
    EXPECT_EQ(capture.count(LogLevel::Error, "level meadow.json"), 1);
    EXPECT_EQ(capture.lines().size(), 1u);
  }
}

TEST(Json, BrokenUtf8IsReplacedRatherThanThrown) {
  Wave w;
  // Neither 0xFF nor 0xFE can occur in UTF-8, so each becomes its own U+FFFD, the three bytes EF
  // BF BD.
  w.name = "bad \xff\xfe byte";
  const std::string text = toJson(w);
  Wave back;
  ASSERT_TRUE(fromJson(text, back, "wave"));
  EXPECT_EQ(back.name, "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
}

class JsonFileTest : public ::testing::Test {
 protected:
  std::vector<fs::path> badFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().find(".bad-") != std::string::npos) out.push_back(e.path());
    return out;
  }
  test::TempDir dir;
  // Built from dir.path(), so it has to stay below dir: members are initialised in declaration
  // order.
  DataFiles files{dir.path()};
};

TEST_F(JsonFileTest, WrittenFilesReadBack) {
  // Written with a leading slash and read back without one: both names must reach the same file.
  ASSERT_TRUE(writeJsonFile(files, "/levels/meadow.json", sample()));
  Level back;
  ASSERT_TRUE(readJsonFile(files, "levels/meadow.json", back));
  EXPECT_EQ(back, sample());
}

TEST_F(JsonFileTest, MissingFileIsQuietlyFalse) {
  LogCapture capture;
  Level out = sample();
  EXPECT_FALSE(readJsonFile(files, "meadow.json", out));
  EXPECT_EQ(out, sample());
  EXPECT_EQ(capture.lines().size(), 0u);
}

TEST_F(JsonFileTest, FileThatDoesNotParseIsLoggedOnceAndKeptAside) {
  const char* contents[] = {"{\"id\": \"half", R"({"wave": {"index": "five"}})"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    { std::ofstream(dir / "meadow.json", std::ios::binary) << content; }
    LogCapture capture;
    Level out = sample();
    EXPECT_FALSE(readJsonFile(files, "meadow.json", out));
    EXPECT_EQ(out, sample());
    EXPECT_EQ(capture.count(LogLevel::Error, "meadow.json"), 1);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_FALSE(files.exists("meadow.json"));

    const auto bad = badFiles();
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].filename().string().rfind("meadow.json.bad-", 0), 0u);
    std::ifstream in(bad[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    // Cleared so that the next round again finds exactly one file set aside.
    fs::remove(bad[0]);
  }
  // The game can then save over the name without destroying anything.
  EXPECT_TRUE(writeJsonFile(files, "meadow.json", Level{}));
  Level back = sample();
  EXPECT_TRUE(readJsonFile(files, "meadow.json", back));
  EXPECT_EQ(back, Level{});
}

}  // namespace
}  // namespace mb
