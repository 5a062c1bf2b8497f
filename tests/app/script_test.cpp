#include "app/script.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/session.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "support/temp_dir.h"

namespace mb::app {
namespace {

// Runs a script against a headless session the way the runner does.
struct ScriptRun {
  ScriptRunner::Step step;
  std::string out;
  std::string failure;
  int64_t frames;
};

class ScriptTest : public ::testing::Test {
 protected:
  ScriptRun run(const std::string& text, const std::function<void(Session&)>& prepare = {},
                const std::function<void(Session&)>& check = {}) {
    Session session({dir.path(), 1, true});
    session.start();
    if (prepare) prepare(session);
    std::istringstream in(text);
    std::ostringstream out;
    CommandTable commands;
    ScriptRunner runner(in, "test.script", commands);
    ScriptContext ctx{session, out};
    ScriptRunner::Step step;
    while ((step = runner.beforeFrame(ctx)) == ScriptRunner::Step::RunFrame) {
      session.frame(Session::kHeadlessFrameTime);
      runner.afterFrame(Session::kHeadlessFrameTime);
    }
    if (check) check(session);
    return {step, out.str(), runner.failure(), session.engine().time().frameCount()};
  }

  static std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  test::TempDir dir;
};

TEST_F(ScriptTest, WaitAndFramesAdvanceFrameTimeAndStateReportsIt) {
  const ScriptRun r = run("# a comment\n\nstate\nwait 0.5\nstate\nframes 3\n  state  \nquit\nstate\n");
  EXPECT_EQ(r.step, ScriptRunner::Step::Quit);
  const auto lines = jsonLines(r.out);
  ASSERT_EQ(lines.size(), 3u) << "nothing runs after quit";
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[1]["frame"], 30);
  EXPECT_EQ(lines[2]["frame"], 33);
  for (const char* field : {"scene", "state", "level", "coins", "timeScale"})
    EXPECT_TRUE(lines[0].contains(field)) << field;
  EXPECT_EQ(lines[0]["scene"], "Loading");
  EXPECT_EQ(lines[0]["state"], "INITIAL_STATE");
  EXPECT_EQ(lines[0]["level"], 1);
  EXPECT_EQ(lines[0]["timeScale"], 1.0);
}

TEST_F(ScriptTest, PrefsPrintsStoredValuesOfEveryKindOrNull) {
  const ScriptRun r = run("prefs LM_CurrentLevel\nprefs TotalCurrencyKey\nprefs PlayerUsername\nprefs Missing\nstate\n",
                          [](Session&) {
                            PlayerPrefs::SetInt("LM_CurrentLevel", 4);
                            PlayerPrefs::SetFloat("TotalCurrencyKey", 250.5f);
                            PlayerPrefs::SetString("PlayerUsername", "玩家 \"one\"");
                          });
  EXPECT_EQ(r.step, ScriptRunner::Step::Ended);
  const auto lines = jsonLines(r.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], 4);
  EXPECT_EQ(lines[1], 250.5);
  EXPECT_EQ(lines[2], "玩家 \"one\"");
  EXPECT_TRUE(lines[3].is_null());
  EXPECT_EQ(lines[4]["level"], 4);
  EXPECT_EQ(lines[4]["coins"], 250.5);
}

TEST_F(ScriptTest, ClockMovesTheWallClockBothWays) {
  double moved = 0;
  run("clock +3600\nclock -600.5\n",
      [](Session& s) { s.engine().clock().pin(std::chrono::system_clock::from_time_t(1'000'000)); },
      [&](Session& s) { moved = s.engine().clock().nowSeconds() - 1'000'000; });
  EXPECT_DOUBLE_EQ(moved, 2999.5);
}

TEST_F(ScriptTest, AKeyPressIsSeenDuringTheNextFrame) {
  struct KeyWatcher : Component {
    int seen = 0;
    void Update() override {
      if (engine().input().getKeyDown("escape")) ++seen;
    }
  };
  KeyWatcher* watcher = nullptr;
  int seenAtEnd = -1;
  const ScriptRun r = run(
      "frames 1\nkey Escape\nframes 2\n",
      [&](Session& s) { watcher = s.engine().scenes().create("watcher")->addComponent<KeyWatcher>(); },
      [&](Session&) { seenAtEnd = watcher->seen; });
  EXPECT_EQ(r.frames, 4);
  EXPECT_EQ(seenAtEnd, 1) << "one press, seen in exactly one frame";
}

struct FingerLog : Component, GameViewPointerHandler {
  std::vector<std::pair<std::string, glm::vec2>> events;
  std::vector<int64_t> eventFrames;
  void Awake() override { engine().input().addGameViewHandler(*this, *this); }
  void note(const char* what, const PointerData& d) {
    events.emplace_back(what, d.screenPosition);
    eventFrames.push_back(engine().time().frameCount());
  }
  void OnPointerDown(const PointerData& d) override { note("down", d); }
  void OnDrag(const PointerData& d) override { note("drag", d); }
  void OnPointerUp(const PointerData& d) override { note("up", d); }
};

TEST_F(ScriptTest, TapAndDragFeedTheFingerInCanvasCoordinates) {
  FingerLog* finger = nullptr;
  std::vector<std::pair<std::string, glm::vec2>> events;
  std::vector<int64_t> at;
  const ScriptRun r = run(
      "tap 540 960\ndrag 0 0 1080 1920 0.05\nstate\n",
      [&](Session& s) {
        // An empty scene: the loading screen's interface would take the finger.
        s.engine().scenes().registerScene("Bare", [](SceneManager&) {});
        s.engine().scenes().loadSceneNow("Bare");
        finger = s.engine().scenes().create("finger")->addComponent<FingerLog>();
      },
      [&](Session&) {
        events = finger->events;
        at = finger->eventFrames;
      });
  ASSERT_EQ(events.size(), 7u);
  // The default screen is 540 x 960: half the canvas.
  EXPECT_EQ(events[0], std::make_pair(std::string("down"), glm::vec2(270, 480)));
  EXPECT_EQ(events[1].first, "up");
  EXPECT_EQ(at[1], at[0] + 1) << "released the frame after the press";
  EXPECT_EQ(events[2], std::make_pair(std::string("down"), glm::vec2(0, 0)));
  // 0.05 s is three frames of movement, ending on the target.
  EXPECT_EQ(events[3].first, "drag");
  EXPECT_NEAR(events[3].second.x, 180.f, 1e-3f);
  EXPECT_EQ(events[5], std::make_pair(std::string("drag"), glm::vec2(540, 960)));
  EXPECT_EQ(events[6], std::make_pair(std::string("up"), glm::vec2(540, 960)));
  EXPECT_EQ(jsonLines(r.out)[0]["frame"], 7) << "the command waits until the release has happened";
}

TEST_F(ScriptTest, ClickPressesTheNamedButtonAndAnUnknownNameStopsTheRun) {
  int clicks = 0;
  const ScriptRun r = run("click buy\nclick buy\nclick sell\n", [&](Session& s) {
    SceneManager& scenes = s.engine().scenes();
    GameObject* canvas = ui::createCanvas(scenes, "Menu");
    GameObject* buy = ui::create(scenes, "buy", canvas);
    buy->addComponent<UiImage>();
    buy->addComponent<Button>()->onClick.add([&] { ++clicks; });
  });
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(r.step, ScriptRunner::Step::Failed);
  EXPECT_EQ(r.failure.rfind("test.script:3: ", 0), 0u) << r.failure;
  EXPECT_NE(r.failure.find("sell"), std::string::npos) << r.failure;
}

TEST_F(ScriptTest, ScreenshotIsAClearErrorHeadless) {
  const ScriptRun r = run("screenshot shot.png\n");
  EXPECT_EQ(r.step, ScriptRunner::Step::Failed);
  EXPECT_NE(r.failure.find("this run is headless"), std::string::npos) << r.failure;
}

TEST_F(ScriptTest, BadLinesStopTheRunWithTheirLineNumberAndReason) {
  struct Case {
    const char* script;
    const char* failure;
  };
  const Case cases[] = {
      {"state\n\njump 3\n", "test.script:3: unknown command 'jump'"},
      {"wait\n", "test.script:1: usage: wait SECONDS"},
      {"wait soon\n", "test.script:1: wait needs a number of seconds"},
      {"wait -1\n", "test.script:1: wait needs a number of seconds"},
      {"frames 2.5\n", "test.script:1: frames needs a whole number"},
      {"clock 60\n", "test.script:1: clock needs a signed number"},
      {"clock +x\n", "test.script:1: clock needs a signed number"},
      {"key\n", "test.script:1: usage: key NAME"},
      {"state now\n", "test.script:1: usage: state"},
      {"prefs \"open\n", "test.script:1: a quoted word is not closed"},
      {"tap 10\n", "test.script:1: usage: tap X Y"},
      {"tap 2000 10\n", "test.script:1: tap needs canvas coordinates"},
      {"drag 0 0 10\n", "test.script:1: usage: drag X1 Y1 X2 Y2 [SECONDS]"},
      {"drag 0 0 10 10 later\n", "test.script:1: drag needs a number of seconds"},
  };
  for (const Case& c : cases) {
    const ScriptRun r = run(c.script);
    EXPECT_EQ(r.step, ScriptRunner::Step::Failed) << c.script;
    EXPECT_EQ(r.failure.rfind(c.failure, 0), 0u) << r.failure;
  }
}

TEST(CommandLine, WordsSplitOnSpacesAndQuotesKeepThemTogether) {
  std::string error;
  EXPECT_EQ(splitCommandLine("  prefs   \"a key\"  # not a comment here", error),
            (std::vector<std::string>{"prefs", "a key", "#", "not", "a", "comment", "here"}));
  EXPECT_TRUE(splitCommandLine("   # only a comment", error).empty());
  EXPECT_TRUE(splitCommandLine("\t\r", error).empty());
  EXPECT_TRUE(error.empty());
}

}  // namespace
}  // namespace mb::app
