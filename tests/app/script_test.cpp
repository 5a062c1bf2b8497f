/*
 * Feeds script text to a ScriptRunner over a headless session and checks what was printed, how the
 * run ended and how many frames it took. The fixture's run() does the work: prepare acts on the
 * started session, the runner and the session then take turns frame by frame, and check looks at
 * the session before it is destroyed. Components made in prepare live only as long as that
 * session, so tests copy results out through check or write to variables of their own. Two tables
 * of refused lines hold the error texts, and the last test splits command lines without a session.
 */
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
  // The step that ended the loop, so it is not RunFrame: Ended when the text ran out, Quit after
  // the quit command, Failed when a line was refused.
  ScriptRunner::Step step;
  std::string out;
  std::string failure;
  // Frames the engine had counted by the end. A script refused before its first frame leaves this
  // at 0.
  int64_t frames;
};

class ScriptTest : public ::testing::Test {
 protected:
  // Both callbacks may be left empty or null. The session is local to this call, so a pointer that
  // prepare hands out may be followed in check but not after run() returns.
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
    // The runner is asked before each frame, and any answer but RunFrame ends the loop without
    // running one. afterFrame gets the same time step as the session, which lets a wait in seconds
    // come out as a fixed number of frames.
    while ((step = runner.beforeFrame(ctx)) == ScriptRunner::Step::RunFrame) {
      session.frame(Session::kHeadlessFrameTime);
      runner.afterFrame(Session::kHeadlessFrameTime);
    }
    // Runs even when the script failed, so a test can also look at what a refused line left
    // behind.
    if (check) check(session);
    return {step, out.str(), runner.failure(), session.engine().time().frameCount()};
  }

  // Expects one JSON value on each line. The parser throws on anything else, an empty line
  // included, so stray output fails the test; no output at all gives an empty list.
  static std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  // Shared by all runs within one test: a second run() opens its session on the same data folder.
  test::TempDir dir;
};

// The comment, the blank line and the spaces around a command cost no frames. At 60 frames a
// second, wait 0.5 is 30 frames, and frames 3 then brings the count to 33.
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

// The values are stored after the session has started, so the last line also shows that state
// reads level and coins when asked, not as they stood at the start.
TEST_F(ScriptTest, PrefsPrintsStoredValuesOfEveryKindOrNull) {
  const ScriptRun r =
      run("prefs LM_CurrentLevel\nprefs TotalCurrencyKey\nprefs PlayerUsername\nprefs Missing\nstate\n",
          [](Session&) {
            PlayerPrefs::SetInt("LM_CurrentLevel", 4);
            PlayerPrefs::SetFloat("TotalCurrencyKey", 250.5f);
            PlayerPrefs::SetString("PlayerUsername", "玩家 \"one\"");
          });
  EXPECT_EQ(r.step, ScriptRunner::Step::Ended);
  const auto lines = jsonLines(r.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], 4);
  // 250.5 has an exact binary form, so the stored float compares equal to the double; a value like
  // 0.1f would not.
  EXPECT_EQ(lines[1], 250.5);
  EXPECT_EQ(lines[2], "玩家 \"one\"");
  EXPECT_TRUE(lines[3].is_null());
  EXPECT_EQ(lines[4]["level"], 4);
  EXPECT_EQ(lines[4]["coins"], 250.5);
}

// The moves add up on the pinned time: 3600 - 600.5 = 2999.5. No frame runs in between.
TEST_F(ScriptTest, ClockMovesTheWallClockBothWays) {
  double moved = 0;
  run(
      "clock +3600\nclock -600.5\n",
      [](Session& s) { s.engine().clock().pin(std::chrono::system_clock::from_time_t(1'000'000)); },
      [&](Session& s) { moved = s.engine().clock().nowSeconds() - 1'000'000; });
  EXPECT_DOUBLE_EQ(moved, 2999.5);
}

// The second focus off changes nothing but still takes its frame, which makes three frames for
// three commands.
TEST_F(ScriptTest, FocusOffAndOnReachTheInputDuringTheNextFrame) {
  std::vector<bool> seen;
  const ScriptRun r = run("focus off\nfocus off\nfocus on\n", nullptr, nullptr);
  EXPECT_EQ(r.step, ScriptRunner::Step::Ended) << r.failure;
  EXPECT_EQ(r.frames, 3) << "a frame each";
  struct FocusWatcher : Component {
    std::vector<bool>* seen = nullptr;
    void Update() override { seen->push_back(engine().input().focused()); }
  };
  // The watcher notes one value per frame: false in the frame of focus off, false in the one from
  // frames 1, true in the frame of focus on. The list belongs to the test, so it can be read after
  // the session is gone.
  run(
      "focus off\nframes 1\nfocus on\n",
      [&](Session& s) { s.engine().scenes().create("watcher")->addComponent<FocusWatcher>()->seen = &seen; },
      nullptr);
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
}

// The key command takes a frame of its own: 1 + 1 + 2 = 4. The script's Escape arrives as the
// input's lower-case escape.
TEST_F(ScriptTest, AKeyPressIsSeenDuringTheNextFrame) {
  struct KeyWatcher : Component {
    int seen = 0;
    void Update() override {
      if (engine().input().getKeyDown("escape")) ++seen;
    }
  };
  KeyWatcher* watcher = nullptr;
  int seenAtEnd = -1;
  // The count is copied in check because the watcher is destroyed with its session.
  const ScriptRun r = run(
      "frames 1\nkey Escape\nframes 2\n",
      [&](Session& s) { watcher = s.engine().scenes().create("watcher")->addComponent<KeyWatcher>(); },
      [&](Session&) { seenAtEnd = watcher->seen; });
  EXPECT_EQ(r.frames, 4);
  EXPECT_EQ(seenAtEnd, 1) << "one press, seen in exactly one frame";
}

// Records each pointer event with its screen position and the frame it came in, in two lists of
// equal length, so that the same index in both speaks of the same event.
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

// The script speaks in canvas units, 1080 x 1920, while the handler receives screen pixels, so
// each expected position is half of what was typed.
TEST_F(ScriptTest, TapAndDragFeedTheFingerInCanvasCoordinates) {
  FingerLog* finger = nullptr;
  std::vector<std::pair<std::string, glm::vec2>> events;
  std::vector<int64_t> at;
  const ScriptRun r = run(
      "tap 540 960\ndrag 0 0 1080 1920 0.05\nstate\n",
      [&](Session& s) {
        // An empty scene: the loading screen's interface would take the finger.
        s.engine().scenes().registerScene("Bare", [](SceneManager&) {});
        // Loaded before the finger object is created, so that the object belongs to the bare
        // scene.
        s.engine().scenes().loadSceneNow("Bare");
        finger = s.engine().scenes().create("finger")->addComponent<FingerLog>();
      },
      [&](Session&) {
        events = finger->events;
        at = finger->eventFrames;
      });
  // Two events from the tap (down, up) and five from the drag (down, three moves, up), in that
  // order.
  ASSERT_EQ(events.size(), 7u);
  // The default screen is 540 x 960: half the canvas.
  EXPECT_EQ(events[0], std::make_pair(std::string("down"), glm::vec2(270, 480)));
  EXPECT_EQ(events[1].first, "up");
  EXPECT_EQ(at[1], at[0] + 1) << "released the frame after the press";
  EXPECT_EQ(events[2], std::make_pair(std::string("down"), glm::vec2(0, 0)));
  // 0.05 s is three frames of movement, ending on the target.
  EXPECT_EQ(events[3].first, "drag");
  // A third of the way along the drag: 540 / 3 = 180 screen pixels.
  EXPECT_NEAR(events[3].second.x, 180.f, 1e-3f);
  EXPECT_EQ(events[5], std::make_pair(std::string("drag"), glm::vec2(540, 960)));
  EXPECT_EQ(events[6], std::make_pair(std::string("up"), glm::vec2(540, 960)));
  // One frame for each event: two for the tap and five for the drag.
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
  // The two good lines had their effect before the third stopped the run; a failure undoes
  // nothing.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(r.step, ScriptRunner::Step::Failed);
  // Finding the text at position 0 means the message starts with the script's name and the number
  // of the bad line.
  EXPECT_EQ(r.failure.rfind("test.script:3: ", 0), 0u) << r.failure;
  EXPECT_NE(r.failure.find("sell"), std::string::npos) << r.failure;
}

// The command is refused instead of being skipped, so a script that counts on a picture cannot
// seem to succeed.
TEST_F(ScriptTest, ScreenshotIsAClearErrorHeadless) {
  const ScriptRun r = run("screenshot shot.png\n");
  EXPECT_EQ(r.step, ScriptRunner::Step::Failed);
  EXPECT_NE(r.failure.find("this run is headless"), std::string::npos) << r.failure;
}

// Covers wrong word counts, wrong kinds of value and commands a headless run cannot do. Only the
// start of each message is compared here; the test after this one holds the full wording of the
// number errors.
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
      {"focus\n", "test.script:1: usage: focus off|on"},
      {"focus lost\n", "test.script:1: focus needs off or on, not 'lost'"},
      {"window 400\n", "test.script:1: usage: window WIDTH HEIGHT"},
      {"window 400 0\n", "test.script:1: window needs a width and a height from 1 to 16384"},
      {"window 4e2 700\n", "test.script:1: window needs a width and a height from 1 to 16384"},
      {"window 400 99999\n", "test.script:1: window needs a width and a height from 1 to 16384"},
      {"window 400 700\n", "test.script:1: window needs a window: this run is headless"},
  };
  for (const Case& c : cases) {
    const ScriptRun r = run(c.script);
    EXPECT_EQ(r.step, ScriptRunner::Step::Failed) << c.script;
    EXPECT_EQ(r.failure.rfind(c.failure, 0), 0u) << r.failure;
  }
}

// Compares whole messages, so a change to a limit or its wording must be made here too. The limits
// fit together: 86400 seconds at 60 frames a second is 5184000 frames.
TEST_F(ScriptTest, NumbersOutOfTheirRangeOrNotFiniteStopTheRunWithTheExactReason) {
  const std::string wait = "test.script:1: wait needs a number of seconds from 0 to 86400 (one day), not ";
  const std::string frames =
      "test.script:1: frames needs a whole number from 0 to 5184000 (one day at 60 frames a second), not ";
  const std::string dragSeconds = "test.script:1: drag needs a number of seconds from 0 to 60, not ";
  const std::string drag = "test.script:1: drag needs canvas coordinates X in 0..1080 and Y in 0..1920";
  const std::string tap = "test.script:1: tap needs canvas coordinates X in 0..1080 and Y in 0..1920";
  const std::string clockSyntax =
      "test.script:1: clock needs a signed number of seconds like +3600 or -60, not ";
  // 100 years of 365.25 days: 36525 x 86400 = 3155760000 seconds. This limit is on a single move,
  // whereas the date range below is on where the clock would end up.
  const std::string hundredYears = ": a move goes at most 100 years (3155760000 seconds) either way";
  const std::string range = ": the date would leave the clock's range, 1970-01-01 to 2200-01-01 (UTC)";
  struct Case {
    std::string script;
    std::string failure;
  };
  const Case cases[] = {
      {"wait 1e308\n", wait + "'1e308'"},
      {"wait 86400.5\n", wait + "'86400.5'"},
      {"wait inf\n", wait + "'inf'"},
      {"wait nan\n", wait + "'nan'"},
      {"wait 1e999\n", wait + "'1e999'"},
      {"frames 9223372036854775807\n", frames + "'9223372036854775807'"},
      {"frames 99999999999999999999\n", frames + "'99999999999999999999'"},
      {"frames 5184001\n", frames + "'5184001'"},
      {"drag 0 0 10 10 1e9\n", dragSeconds + "'1e9'"},
      {"drag 0 0 10 10 60.5\n", dragSeconds + "'60.5'"},
      {"drag 0 0 10 10 nan\n", dragSeconds + "'nan'"},
      {"drag 0 0 1e9 10\n", drag},
      {"drag nan 0 10 10\n", drag},
      {"tap 1e9 5\n", tap},
      {"tap 5 -inf\n", tap},
      {"tap -1 5\n", tap},
      {"clock +8e9\n", "test.script:1: clock cannot move by '+8e9'" + hundredYears},
      {"clock +1e10\n", "test.script:1: clock cannot move by '+1e10'" + hundredYears},
      {"clock -1e308\n", "test.script:1: clock cannot move by '-1e308'" + hundredYears},
      {"clock +3155760001\n", "test.script:1: clock cannot move by '+3155760001'" + hundredYears},
      {"clock -1700000001\n", "test.script:1: clock cannot move by '-1700000001'" + range},
      {"clock +3e9\nclock +3e9\n", "test.script:2: clock cannot move by '+3e9'" + range},
      {"clock +inf\n", clockSyntax + "'+inf'"},
      {"clock -nan\n", clockSyntax + "'-nan'"},
      {"clock +-5\n", clockSyntax + "'+-5'"},
      {"clock --5\n", clockSyntax + "'--5'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Starts at a value that is not 0, so the check below cannot pass unless the callback has set
    // it.
    double clockMoved = -1;
    const ScriptRun r = run(
        c.script,
        [](Session& s) { s.engine().clock().pin(std::chrono::system_clock::from_time_t(1'700'000'000)); },
        [&](Session& s) { clockMoved = s.engine().clock().nowSeconds() - 1'700'000'000; });
    EXPECT_EQ(r.step, ScriptRunner::Step::Failed);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(r.frames, 0) << "nothing ran";
    // True when the first newline is also the last character, that is for scripts of one line. The
    // script with two clock moves is left out because its first move is accepted and does change
    // the clock.
    if (c.script.find("\n") + 1 == c.script.size()) {
      EXPECT_EQ(clockMoved, 0) << "a refused move leaves the clock";
    }
  }

  // The ends of each range are fine.
  double moved = 0;
  // The first two moves cancel out and the third goes from 1700000000 down to exactly 0, the
  // earliest date allowed. Zero seconds, zero frames and the canvas corners are accepted as well.
  const ScriptRun ends = run(
      "clock +3155760000\nclock -3155760000\nclock -1700000000\nwait 0\nframes 0\ndrag 1080 1920 0 0 0\n",
      [](Session& s) { s.engine().clock().pin(std::chrono::system_clock::from_time_t(1'700'000'000)); },
      [&](Session& s) { moved = s.engine().clock().nowSeconds(); });
  EXPECT_EQ(ends.step, ScriptRunner::Step::Ended) << ends.failure;
  EXPECT_EQ(moved, 0) << "back to the epoch";
}

// A word over 80 characters is cut and followed by its full length in bytes: 1 << 20 is 1048576,
// counting the word alone and not the command before it.
TEST_F(ScriptTest, ErrorLinesShowWhatWasTypedCutAndEscaped) {
  const std::string mib(1 << 20, 'j');
  const std::string cut = "'" + std::string(80, 'j') + "…' (1048576 bytes)";
  struct Case {
    std::string script;
    std::string failure;
  };
  // The explicit length 10 is needed because the literal holds a zero byte, where a plain
  // conversion to string would stop. Control characters come back as \x and two hex digits, so the
  // message cannot send an escape sequence to the terminal.
  const Case cases[] = {
      {mib + "\n", "test.script:1: unknown command " + cut},
      {std::string("ju\0mp\x1b[2J\n", 10), "test.script:1: unknown command 'ju\\x00mp\\x1b[2J'"},
      {"wait " + mib + "\n",
       "test.script:1: wait needs a number of seconds from 0 to 86400 (one day), not " + cut},
      {"ads \"so\tme\"\n", "test.script:1: ads needs ready, unavailable, fail or close, not 'so\\x09me'"},
      {"click " + mib + "\n", "test.script:1: there is no button named " + cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    const ScriptRun r = run(c.script);
    EXPECT_EQ(r.step, ScriptRunner::Step::Failed);
    EXPECT_EQ(r.failure, c.failure);
  }
}

// A # starts a comment only as the first thing on the line; after a word it is a word like the
// others. Quotes are dropped from the result, and a line of nothing but white space gives no words
// and no error.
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
