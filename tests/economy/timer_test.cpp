// The persisted countdown: its file, the wall clock it reads, its display and its end.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "economy/Timer.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "support/temp_dir.h"

namespace {

constexpr double kNow = 1'800'000'000.0;  // a fixed wall-clock moment (2027)

// Counts the DisplayChrono calls, as the bonus and the rewarded button react to them.
class CountingTimer : public Timer {
 public:
  int shown = 0;
  int hidden = 0;
  void DisplayChrono(bool display) override {
    Timer::DisplayChrono(display);
    (display ? shown : hidden) += 1;
  }
};

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() { pinClock(); }

  void pinClock() {
    engine->clock().pin(std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<long long>(kNow))));
  }

  // A timer named `name` lasting `seconds`, with a countdown text and a ready object.
  CountingTimer* make(const std::string& name = "Test", int seconds = 600) {
    mb::SceneManager::BuildScope scope(engine->scenes());
    mb::GameObject* go = engine->scenes().create("Timer");
    CountingTimer* timer = go->addComponent<CountingTimer>();
    timer->timerNext.timerName = name;
    timer->secondsToCompleteEvent = seconds;
    mb::GameObject* textObj = engine->scenes().create("Countdown", &go->transform());
    text = textObj->addComponent<mb::Text>();
    ready = engine->scenes().create("Ready", &go->transform());
    timer->timerText.emplace_back(text);
    timer->readyTimer.emplace_back(ready);
    return timer;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.f / 60.f);
  }

  // A fresh engine on the same folder: the next run of the game.
  void restart() {
    engine.reset();
    engine = std::make_unique<mb::Engine>(mb::EngineConfig{0x5eedu, dir.path()});
    pinClock();
  }

  nlohmann::json fileContent(const std::string& name) {
    auto text = engine->files().read("/Timer_" + name + ".txt");
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  }

  mb::LogCapture logs;
  mb::test::TempDir dir{"mb-timer"};
  std::unique_ptr<mb::Engine> engine = std::make_unique<mb::Engine>(mb::EngineConfig{0x5eedu, dir.path()});
  mb::Text* text = nullptr;
  mb::GameObject* ready = nullptr;
};

TEST_F(TimerTest, StartWritesTheFileAndShowsTheCountdownUntilTheEnd) {
  CountingTimer* timer = make("Test", 600);
  EXPECT_FALSE(timer->running());
  EXPECT_TRUE(ready->activeSelf());
  EXPECT_FALSE(text->gameObject().activeSelf());

  timer->StartChrono();
  EXPECT_TRUE(timer->running());
  const nlohmann::json saved = fileContent("Test");
  EXPECT_EQ(saved["timerName"], "Test");
  EXPECT_EQ(saved["timerActivate"], true);
  EXPECT_DOUBLE_EQ(saved["nextEpochTime"].get<double>(), kNow + 600);
  EXPECT_TRUE(text->gameObject().activeSelf());
  EXPECT_FALSE(ready->activeSelf());

  frames(3);
  EXPECT_EQ(text->text, "10:00");
  engine->clock().advance(125.5);
  frames(2);
  EXPECT_EQ(text->text, "07:54");
  EXPECT_EQ(timer->secondsLeft(), 475);

  // Moving the clock forward shortens the timer by as much: it ends at the next step.
  engine->clock().advance(475);
  frames(2);
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(timer->secondsLeft(), 0);
  EXPECT_TRUE(ready->activeSelf());
  EXPECT_FALSE(text->gameObject().activeSelf());
  EXPECT_EQ(timer->hidden, 2);  // at creation and at the end, not once a step
}

TEST_F(TimerTest, StopWritesTheStoppedStateAndEndDoesNot) {
  CountingTimer* timer = make("Test", 600);
  timer->StartChrono();
  timer->EndChrono();
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(fileContent("Test")["timerActivate"], true);  // ending leaves the file as it was
  timer->StartChrono();
  timer->StopChrono();
  EXPECT_EQ(fileContent("Test")["timerActivate"], false);
  EXPECT_TRUE(ready->activeSelf());
}

TEST_F(TimerTest, ARunningTimerResumesInTheNextRunAndKeepsCountingWhileClosed) {
  make("Bonus", 600)->StartChrono();
  restart();
  engine->clock().advance(200);  // the game was closed for 200 s
  CountingTimer* timer = make("Bonus", 600);
  EXPECT_TRUE(timer->running());
  EXPECT_EQ(timer->shown, 1);
  EXPECT_FALSE(ready->activeSelf());
  frames(2);
  EXPECT_EQ(text->text, "06:40");

  // Closed past its end: stopped at creation.
  restart();
  engine->clock().advance(601);
  timer = make("Bonus", 600);
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(timer->hidden, 1);
}

TEST_F(TimerTest, TimersKeepToTheirOwnFiles) {
  make("A", 600)->StartChrono();
  restart();
  EXPECT_TRUE(make("A", 600)->running());
  EXPECT_FALSE(make("B", 600)->running());
}

TEST_F(TimerTest, AMissingOrDamagedFileCountsAsStoppedWithOneLine) {
  struct Case {
    const char* what;
    const char* content;  // null: no file at all
    const char* logged;
  };
  const Case cases[] = {
      {"missing", nullptr, "no saved file"},
      {"not JSON", "{\"timerActivate\": tru", "Timer_Bad.txt"},
      {"wrong type", "{\"timerName\":\"Bad\",\"timerActivate\":\"yes\",\"nextEpochTime\":1}", "Timer_Bad.txt"},
      {"not an object", "[1,2,3]", "Timer_Bad.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    engine->files().remove("/Timer_Bad.txt");
    if (c.content) {
      ASSERT_TRUE(engine->files().write("/Timer_Bad.txt", c.content));
    }
    logs.clear();
    CountingTimer* timer = make("Bad", 600);
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->hidden, 1);
    EXPECT_TRUE(ready->activeSelf());
    EXPECT_EQ(logs.count(c.logged), 1);
    frames(2);
    EXPECT_FALSE(timer->running());
    // The next start still works and writes a sound file.
    timer->StartChrono();
    EXPECT_EQ(fileContent("Bad")["timerActivate"], true);
  }
}

TEST_F(TimerTest, ASavedEndBeyondTheDurationIsHeldToIt) {
  ASSERT_TRUE(engine->files().write(
      "/Timer_Far.txt", nlohmann::json{{"timerName", "Far"}, {"timerActivate", true}, {"nextEpochTime", kNow + 1e9}}.dump()));
  CountingTimer* timer = make("Far", 600);
  EXPECT_TRUE(timer->running());
  frames(2);
  EXPECT_EQ(text->text, "10:00");
  EXPECT_EQ(logs.count("beyond its 600 s duration"), 1);
}

TEST_F(TimerTest, QuittingTheApplicationWritesTheFile) {
  CountingTimer* timer = make("Quit", 600);
  timer->StartChrono();
  ASSERT_TRUE(engine->files().remove("/Timer_Quit.txt"));
  engine->scenes().applicationQuit();
  EXPECT_EQ(fileContent("Quit")["timerActivate"], true);
  // Once per run: a second broadcast writes nothing more.
  ASSERT_TRUE(engine->files().remove("/Timer_Quit.txt"));
  engine->scenes().applicationQuit();
  EXPECT_FALSE(engine->files().exists("/Timer_Quit.txt"));
}

TEST(TimerFormat, MinutesUpToAnHourThenHours) {
  struct Case {
    double remaining;
    int duration;
    const char* shown;
  };
  const Case cases[] = {
      {0.0, 600, "00:00"},        {-5.0, 600, "00:00"},       {59.9, 600, "00:59"},
      {61.0, 600, "01:01"},       {3600.0, 3600, "60:00"},    {3599.0, 3600, "59:59"},
      {3601.0, 3601, "01:00:01"}, {59.0, 3601, "00:00:59"},   {90061.0, 90061, "25:01:01"},
      {7322.7, 7200, "02:02:02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Timer::Format(c.remaining, c.duration), c.shown);
  }
}

}  // namespace
