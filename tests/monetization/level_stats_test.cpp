// Level entry, success and failure reach the analytics service the first time only, with the
// marks kept in the preference store the moment they change.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "monetization/NativeAdManger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/temp_dir.h"

namespace {

class LevelStatsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = std::make_unique<mb::Engine>(mb::EngineConfig{7, dir.path()}); }

  NativeAdManger& ads() { return *NativeAdManger::Instance(); }
  // The analytics lines written so far, as "event name".
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line);
      out.push_back(j["event"].get<std::string>() + " " + j["level"].get<std::string>());
    }
    return out;
  }
  // What a fresh open of the store reads: the marks are on disk, not only in memory.
  int stored(const char* key) const { return mb::PrefStore::open(dir.path())->getInt(key, 0); }

  mb::test::TempDir dir;
  mb::LogCapture logs;
  std::unique_ptr<mb::Engine> engine;
};

TEST_F(LevelStatsTest, EnteringLevelOneOnAFreshInstallReportsL1Once) {
  ads().LevelEnterStat(1);
  EXPECT_EQ(reports(), std::vector<std::string>{"level_start L_1"});
  EXPECT_EQ(logs.count("<color=#00C1FF><b>进入关卡: L_</b></color>1"), 1);
  EXPECT_EQ(stored("levelEnter"), 1);
  ads().LevelEnterStat(1);
  EXPECT_EQ(reports().size(), 1u);
  EXPECT_EQ(logs.count("<color=#00C1FF><b>重复进入关卡 不统计： </b></color>1"), 1);
}

TEST_F(LevelStatsTest, EachKindReportsALevelOnlyAboveItsMark) {
  enum Op { Enter, Success, Fail };
  struct Step {
    Op op;
    int level;
    const char* report;  // null: none
    const char* log;
  };
  const Step steps[] = {
      {Enter, 2, "level_start L_2", "<color=#00C1FF><b>进入关卡: L_</b></color>2"},
      {Success, 2, "level_finish L_2", "<color=#00C1FF><b>完成关卡: L_</b></color>2"},
      // A replay of a won level, lost: its success set the failure mark too.
      {Fail, 2, nullptr, "<color=#00C1FF><b>重复关卡失败 不统计：</b></color>2"},
      {Fail, 1, nullptr, "<color=#00C1FF><b>重复关卡失败 不统计：</b></color>1"},
      {Success, 2, nullptr, "<color=#00C1FF><b>重复完成关卡 不统计：</b></color>2"},
      {Enter, 1, nullptr, "<color=#00C1FF><b>重复进入关卡 不统计： </b></color>1"},
      {Fail, 3, "level_fail L_3", "<color=#00C1FF><b>失败关卡: L_</b></color>3"},
      {Fail, 3, nullptr, "<color=#00C1FF><b>重复关卡失败 不统计：</b></color>3"},
      {Success, 3, "level_finish L_3", "<color=#00C1FF><b>完成关卡: L_</b></color>3"},
      {Enter, 10, "level_start L_10", "<color=#00C1FF><b>进入关卡: L_</b></color>10"},
  };
  std::vector<std::string> expected;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.log);
    logs.clear();
    if (s.op == Enter) ads().LevelEnterStat(s.level);
    if (s.op == Success) ads().LevelSueccessStat(s.level);
    if (s.op == Fail) ads().LevelFailStat(s.level);
    if (s.report) expected.push_back(s.report);
    EXPECT_EQ(reports(), expected);
    EXPECT_EQ(logs.count(s.log), 1);
  }
  EXPECT_EQ(stored("levelEnter"), 10);
  EXPECT_EQ(stored("levelFinish"), 3);
  EXPECT_EQ(stored("levelFail"), 3);
}

}  // namespace
