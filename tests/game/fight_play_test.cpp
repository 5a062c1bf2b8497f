// The army played on the real game scene: the signs over a merge, what the log shows of a
// fight with every kind of soldier, and what is left lying on the field when enemies fall
// among the soldiers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/script.h"
#include "app/session.h"
#include "combat/EffectUP.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/temp_dir.h"

namespace {

using mb::app::CommandTable;
using mb::app::ScriptContext;
using mb::app::ScriptRunner;
using mb::app::Session;
using nlohmann::json;

// Every buyable kind and the three premium ones, the tank among them.
constexpr int kArmy[] = {0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102};

// A returning player at `level` past every tutorial, with one soldier of each kind on the
// first cases.
void PrepareArmy(const std::filesystem::path& dir, int level) {
  auto store = mb::PrefStore::open(dir);
  for (const char* key : {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2"})
    store->setInt(key, 1);
  store->setInt("LM_CurrentLevel", level);
  int c = 0;
  for (int id : kArmy) {
    store->setInt("Unit_Case" + std::to_string(c), id);
    store->setInt("Unit_Level" + std::to_string(c), 1);
    store->setInt("Unit_StarsLevel" + std::to_string(c), 1);
    store->setInt("Unit_" + std::to_string(id) + "_1", 1);
    ++c;
  }
}

class Play {
 public:
  explicit Play(const std::filesystem::path& dataDir) : session_({dataDir, 7, true}) { session_.start(); }

  // Runs the lines; fails the test when a line fails. Returns what `state` printed.
  std::vector<json> run(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out;
    ScriptRunner runner(in, "fight.script", commands_);
    ScriptContext ctx{session_, out};
    ScriptRunner::Step step;
    while ((step = runner.beforeFrame(ctx)) == ScriptRunner::Step::RunFrame) {
      session_.frame(Session::kHeadlessFrameTime);
      runner.afterFrame(Session::kHeadlessFrameTime);
    }
    EXPECT_NE(step, ScriptRunner::Step::Failed) << runner.failure();
    std::vector<json> states;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
      if (!line.empty() && line[0] == '{') states.push_back(json::parse(line));
    return states;
  }
  Session& session() { return session_; }

 private:
  Session session_;
  CommandTable commands_;
};

class FightPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

TEST_F(FightPlayTest, AMergeShowsItsSignWithWords) {
  // A star-up writes the new star count; a rank-up keeps the words the sign was made with.
  struct Case {
    int stars;
    const char* shown;
  };
  for (const Case& c : {Case{1, "2"}, Case{3, "升级！"}}) {
    SCOPED_TRACE(c.stars);
    mb::test::TempDir data;
    {
      auto store = mb::PrefStore::open(data.path());
      for (const char* key :
           {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2", "Unit_0_1", "Unit_0_2"})
        store->setInt(key, 1);
      store->setInt("LM_CurrentLevel", 3);
      for (int i : {0, 1}) {
        store->setInt("Unit_Case" + std::to_string(i), 0);
        store->setInt("Unit_Level" + std::to_string(i), 1);
        store->setInt("Unit_StarsLevel" + std::to_string(i), c.stars);
      }
    }
    Play play(data.path());
    play.run("ads unavailable\nwait 2.5\ndrag-case 1 0\n");
    std::vector<std::string> signs;
    for (EffectUP* sign : play.session().engine().scenes().findObjectsOfType<EffectUP>())
      if (sign->textEffect) signs.push_back(sign->textEffect->text);
    EXPECT_EQ(signs, std::vector<std::string>{c.shown});
  }
}

TEST_F(FightPlayTest, AFightWithEveryKindOfSoldierLogsNoFault) {
  PrepareArmy(dir.path(), 16);
  mb::LogCapture logs;
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  int placed = 0;
  for (const json& c : s["field"]) placed += c["unit"].is_null() ? 0 : 1;
  ASSERT_EQ(placed, static_cast<int>(std::size(kArmy))) << s["field"].dump();
  s = play.run("click start\nwait 3\nstate\n").at(0);
  ASSERT_EQ(s["state"], "IN_GAME");
  // The hero fires too, at the road ahead, while the wave comes on.
  for (int i = 0; i < 60 && s["state"] == "IN_GAME"; ++i)
    s = play.run("tap 540 900\nwait 0.5\nstate\n").at(0);
  EXPECT_NE(s["state"], "IN_GAME") << "the fight came to an end";
  EXPECT_GT(s["kills"].get<int>(), 0);
  for (const mb::LogLine& line : logs.lines()) {
    if (line.level < mb::LogLevel::Warning) continue;
    // The world's skins are announced at the error level on purpose.
    if (line.text.rfind("World : ", 0) == 0) continue;
    ADD_FAILURE() << mb::logLevelName(line.level) << ": " << line.text;
  }
}

}  // namespace
