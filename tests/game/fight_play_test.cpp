// The army played on the real game scene: the signs over a merge, what the log shows of a
// fight with every kind of soldier, what is left lying on the field when enemies fall among
// the soldiers, and the base behind them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/script.h"
#include "app/session.h"
#include "combat/EffectUP.h"
#include "enemies/EnemyBehaviour.h"
#include "field/FieldCase.h"
#include "hero/Hero.h"
#include "platform/effects.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/stored_player.h"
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
  mb::test::storeInts(dir, {{"FirstLaunchGame", 1},
                            {"TutoMenu", 1},
                            {"TutoMenu_2", 1},
                            {"TutoGamePlay_2", 1},
                            {"LM_CurrentLevel", level}});
  mb::test::storeArmy(dir, kArmy);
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
    EXPECT_NE(runner.runToEnd(ctx, Session::kHeadlessFrameTime), ScriptRunner::Step::Failed)
        << runner.failure();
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
    // And the translation's counts, at every scene start.
    if (line.text.rfind("Text unable to translate : ", 0) == 0 ||
        line.text.rfind("Text translated : ", 0) == 0)
      continue;
    // So is a drone operator's every aim: it never fires itself.
    if (line.text == "Dont Shoot") continue;
    ADD_FAILURE() << mb::logLevelName(line.level) << ": " << line.text;
  }
}

}  // namespace

namespace {

// The case (active, so in the fight even with its tile hidden) whose square a body lies on.
const FieldCase* CaseUnder(const std::vector<FieldCase*>& cases, glm::vec3 body) {
  for (const FieldCase* c : cases) {
    const glm::vec3 at = c->transform().position();
    if (std::abs(body.x - at.x) < 0.95f && std::abs(body.z - at.z) < 0.95f && body.y < 2.5f) return c;
  }
  return nullptr;
}

TEST_F(FightPlayTest, EnemiesKilledAmongTheSoldiersLeaveNoBodyOnTheirCases) {
  PrepareArmy(dir.path(), 16);
  Play play(dir.path());
  play.run("ads unavailable\nwait 2.5\nclick start\nwait 2\n");
  mb::SceneManager& scenes = play.session().engine().scenes();
  std::vector<EnemyBehaviour*> walking;
  for (EnemyBehaviour* e : scenes.findObjectsOfType<EnemyBehaviour>())
    if (e->current_State == EnemyBehaviour::State::WALK) walking.push_back(e);
  ASSERT_GE(walking.size(), 4u) << "the wave is on its way";
  const std::vector<FieldCase*> cases = scenes.findObjectsOfType<FieldCase>();
  ASSERT_GE(cases.size(), 6u);
  auto caseAt = [&](int index) -> glm::vec3 {
    for (const FieldCase* c : cases)
      if (c->Index == index) return c->transform().position();
    ADD_FAILURE() << "no case " << index;
    return glm::vec3(0.f);
  };

  // Shot dead standing on a soldier's case; blown up from the case in front; blown from the
  // road onto the field; and, for comparison, shot dead far up the road.
  EnemyBehaviour *shot = walking[0], *blownUp = walking[1], *blownIn = walking[2], *onRoad = walking[3];
  mb::GameObject* blast = scenes.create("Blast");
  auto kill = [&](EnemyBehaviour* e, glm::vec3 at, glm::vec3 blastFrom, float force) {
    e->transform().setPosition(at);
    if (force > 0.f) {
      blast->transform().setPosition(blastFrom);
      e->GetHitExplosion(1e6f, blast->transform(), force, 4.f, false);
    } else {
      e->GetHit(1e6f);
    }
  };
  kill(shot, caseAt(4), {}, 0.f);
  kill(blownUp, caseAt(1), caseAt(1) + glm::vec3(0.f, 0.f, 1.5f), 8.f);
  kill(blownIn, caseAt(10) + glm::vec3(0.f, 0.f, 3.f), caseAt(10) + glm::vec3(0.f, 0.f, 5.f), 6.f);
  kill(onRoad, {0.f, 0.f, 25.f}, {}, 0.f);
  mb::Ref<EnemyBehaviour> a(shot), b(blownUp), c(blownIn), d(onRoad);
  for (int step = 0; step < 6; ++step) {
    play.run("wait 0.25\n");
    for (EnemyBehaviour* e : scenes.findObjectsOfType<EnemyBehaviour>()) {
      if (e->current_State != EnemyBehaviour::State::DEAD) continue;
      const glm::vec3 p = e->transform().position();
      if (const FieldCase* under = CaseUnder(cases, p); under && step >= 3)
        ADD_FAILURE() << "a body still lies on case " << under->Index << " at " << 0.25 * (step + 1) << " s ("
                      << p.x << ", " << p.y << ", " << p.z << ")";
    }
  }
  EXPECT_FALSE(a) << "the body shot on a case is gone within a second and a half";
  EXPECT_FALSE(b) << "so is the one blown up from a case";
  ASSERT_TRUE(d) << "a body on the road lies its usual while";
  EXPECT_EQ(d->current_State, EnemyBehaviour::State::DEAD);
  play.run("wait 1\n");
  EXPECT_FALSE(d) << "and then goes";
}

}  // namespace

namespace {

// Effects showing on the base itself (its wall, towers and gate), the hero standing on it aside.
std::vector<std::string> EffectsOnTheBase(mb::SceneManager& scenes) {
  std::vector<std::string> shown;
  for (mb::ParticleSystem* ps : scenes.findObjectsOfType<mb::ParticleSystem>()) {
    bool onBase = false, onHero = false;
    for (const mb::Transform* t = &ps->transform(); t; t = t->parent()) {
      onHero = onHero || t->gameObject().getComponent<Hero>() != nullptr;
      onBase = onBase || t->gameObject().name() == "Base";
    }
    if (onBase && !onHero && ps->particleCount() > 0) shown.push_back(ps->gameObject().name());
  }
  return shown;
}

TEST_F(FightPlayTest, TheBaseIsPlainStoneInTheMenuAndInTheFight) {
  PrepareArmy(dir.path(), 16);
  Play play(dir.path());
  mb::SceneManager& scenes = play.session().engine().scenes();
  play.run("ads unavailable\nwait 3\n");
  EXPECT_EQ(EffectsOnTheBase(scenes), std::vector<std::string>{}) << "in the menu";
  play.run("click start\nwait 3\n");
  EXPECT_EQ(EffectsOnTheBase(scenes), std::vector<std::string>{}) << "in the fight";
}

}  // namespace
