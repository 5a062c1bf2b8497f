/*
 * Pins down two separate notions of time: game time, which is scaled, capped per frame and drives
 * delayed calls and fixed steps, and the wall clock, which gives a date and ignores both scale and
 * cap. The engine tests pass real seconds to the fixture and check what reaches the components,
 * while the scheduler and wall clock tests drive a bare object by hand, so their timelines are
 * exact. A wall clock reading is a base (the system time, a pinned date or a time moved on by
 * frame ticks) plus an offset built up by moves. The order of pin, move, tick and unpin therefore
 * decides the result.
 */
#include "platform/time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "platform/log.h"

#include "support/engine_fixture.h"

namespace mb {
namespace {

using test::EngineTest;

// An empty component is enough here: the calls are scheduled through the component itself and are
// tied to its lifetime.
class Owner : public Component {};

// The real delay is 1 / scale, so a scale of 0.2 gives 5 s. A scale of 0 has no such delay; its 0
// is a filler that the test returns before reading.
struct ScaleCase {
  float scale;
  double realSecondsUntilDelayedCall;  // a 1 s delay in game time
};

class DelayedCallsUnderTimeScale : public EngineTest,
                                   public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DelayedCallsUnderTimeScale, DelayAndRepeatFollowGameTime) {
  const ScaleCase c = GetParam();
  Owner* owner = engine.scenes().create("owner")->addComponent<Owner>();
  engine.time().setTimeScale(c.scale);
  int fired = 0, repeats = 0;
  owner->Invoke("Once", 1.f, [&] { ++fired; });
  owner->InvokeRepeating("Tick", 0.5f, 0.25f, [&] { ++repeats; });

  // Paused, no amount of real time brings a call due, but the call has to stay pending so that it
  // can still run once the scale is raised.
  if (c.scale == 0.f) {
    seconds(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(repeats, 0);
    EXPECT_TRUE(owner->IsInvoking("Once"));
    return;
  }
  // Stops just short of the due time, then steps just past it. At scale 0.2 that is 4.95 s real
  // for 0.99 s of game time, then 5.05 s for 1.01 s. The 0.05 s margins absorb frame rounding.
  seconds(c.realSecondsUntilDelayedCall - 0.05);
  EXPECT_EQ(fired, 0);
  seconds(0.1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(owner->IsInvoking("Once"));
  // 1 s of game time: the repeat fired at 0.5, 0.75 and 1.0 (give or take the last frame).
  EXPECT_GE(repeats, 2);
  EXPECT_LE(repeats, 3);

  // Runs for another full delay, long enough for four more ticks, to show that the cancelled
  // repeat stays silent and that the one-off call does not come back.
  owner->CancelInvoke("Tick");
  const int before = repeats;
  seconds(c.realSecondsUntilDelayedCall);
  EXPECT_EQ(repeats, before);
  EXPECT_EQ(fired, 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedCallsUnderTimeScale,
                         ::testing::Values(ScaleCase{0.f, 0}, ScaleCase{0.2f, 5.0},
                                           ScaleCase{1.f, 1.0}, ScaleCase{2.f, 0.5}),
                         [](const auto& param) {
                           // Test names must be unique and cannot hold a dot, so the scale is
                           // multiplied by ten before it is cut to an integer: 0.2 becomes Scale2
                           // and 1 becomes Scale10.
                           return "Scale" + std::to_string(static_cast<int>(param.param.scale * 10));
                         });

TEST(Scheduler, RunsInDueOrderAndRepeatsSeveralTimesInOneLongStep) {
  Scheduler s;
  std::vector<std::string> order;
  s.invoke(nullptr, "late", 0.25f, [&] { order.push_back("late"); });
  s.invoke(nullptr, "early", 0.1f, [&] { order.push_back("early"); });
  s.invokeRepeating(nullptr, "tick", 0.f, 0.1f, [&] { order.push_back("tick"); });
  // One step covers ticks due at 0, 0.1, 0.2 and 0.3, with "early" at 0.1 and "late" at 0.25
  // merged in between. Around 0.1 the one-off call, scheduled first, is expected ahead of the
  // tick.
  s.advance(0.35);
  EXPECT_EQ(order, (std::vector<std::string>{"tick", "early", "tick", "tick", "late", "tick"}));
}

TEST(Scheduler, CallsScheduledWhileRunningWaitForTheNextAdvance) {
  Scheduler s;
  int inner = 0;
  // The inner call is due at once, yet must wait for the next advance. Otherwise a call that keeps
  // rescheduling itself with no delay would hold a single advance forever.
  s.invoke(nullptr, "outer", 0.f, [&] { s.invoke(nullptr, "inner", 0.f, [&] { ++inner; }); });
  s.advance(0.0);
  EXPECT_EQ(inner, 0);
  s.advance(0.0);
  EXPECT_EQ(inner, 1);
}

TEST(Scheduler, ACallMayCancelItselfAndOthersWhileRunning) {
  Scheduler s;
  int a = 0, b = 0;
  // The callback removes its own entry while that entry is running, and another that is due later
  // in the same step. Without the cancels, the 1 s advance would repeat "a" many times and reach
  // "b" at 0.05.
  s.invokeRepeating(nullptr, "a", 0.f, 0.1f, [&] {
    ++a;
    s.cancel(nullptr, "a");
    s.cancel(nullptr, "b");
  });
  s.invoke(nullptr, "b", 0.05f, [&] { ++b; });
  s.advance(1.0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(s.pending(), 0u);
}

TEST_F(EngineTest, CallsOfADestroyedOwnerAreDroppedAndCancelAllIsPerOwner) {
  Owner* a = engine.scenes().create("a")->addComponent<Owner>();
  Owner* b = engine.scenes().create("b")->addComponent<Owner>();
  int fromA = 0, fromB = 0;
  a->InvokeRepeating("Spawn", 0.1f, 0.1f, [&] { ++fromA; });
  b->InvokeRepeating("Spawn", 0.1f, 0.1f, [&] { ++fromB; });
  b->Invoke("Other", 0.1f, [&] { ++fromB; });
  // Both owners use the name "Spawn", so calls have to be told apart by owner as well as by name.
  // Here a's call goes because its component is destroyed, b's two because of a cancel without a
  // name.
  engine.scenes().destroy(a->gameObject().transform().gameObject().getComponent<Owner>());
  b->CancelInvoke();
  seconds(1);
  EXPECT_EQ(fromA, 0);
  EXPECT_EQ(fromB, 0);
}

TEST_F(EngineTest, BadSchedulingArgumentsAreRefusedWithALogLine) {
  Owner* o = engine.scenes().create("o")->addComponent<Owner>();
  // An interval of zero would leave the repeat due at the same moment forever, so it is refused
  // outright and the callback must not run even once.
  o->InvokeRepeating("Never", 0.f, 0.f, [] { FAIL(); });
  engine.time().setTimeScale(-1.f);
  seconds(0.5);
  EXPECT_EQ(logs.count(LogLevel::Error, "Repeating call 'Never' refused"), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "Time scale -1 refused"), 1);
  // A refused scale leaves the previous one in force.
  EXPECT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(EngineTest, FixedStepsRunAtFiftyHertzOfGameTime) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  Counter* c = engine.scenes().create("c")->addComponent<Counter>();
  // Steps run during this first frame are discarded by the reset below, so that the count covers
  // exactly the second that follows.
  frames(1);  // Start
  c->fixed = 0;
  seconds(1.0);
  // A step is 0.02 s of game time: 50 in a second, 10 at scale 0.2. The tolerance of one allows
  // for the remainder carried between frames.
  EXPECT_NEAR(c->fixed, 50, 1);
  engine.time().setTimeScale(0.2f);
  c->fixed = 0;
  seconds(1.0);
  EXPECT_NEAR(c->fixed, 10, 1);
  engine.time().setTimeScale(0.f);
  c->fixed = 0;
  seconds(1.0);
  EXPECT_EQ(c->fixed, 0);
  // A stall counts as at most a third of a second of game time.
  engine.time().setTimeScale(1.f);
  c->fixed = 0;
  // One third of a second holds 16 whole steps of 0.02 s, where the full 5 s would have run 250.
  // Only the scaled delta is capped; the unscaled one still reports the whole stall.
  engine.frame(5.f);
  EXPECT_NEAR(c->fixed, 16, 1);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), Time::maximumDeltaTime);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 5.f);
}

TEST(WallClock, MovesByItsOffsetAndCanBePinned) {
  WallClock clock;
  clock.pin(std::chrono::system_clock::from_time_t(1'700'000'000));
  EXPECT_DOUBLE_EQ(clock.nowSeconds(), 1'700'000'000.0);
  clock.advance(3600);
  clock.advance(-60);
  EXPECT_DOUBLE_EQ(clock.nowSeconds(), 1'700'003'540.0);
  EXPECT_EQ(clock.localNowText().size(), 19u);
  // Unpinning swaps the base back to the system time but keeps the offset made since the pin, 3600
  // - 60 = 3540 s. The wide tolerance covers the time that passes between the two reads.
  clock.unpin();
  const double real = std::chrono::duration<double>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(clock.nowSeconds() - real, 3540.0, 5.0);
}

TEST(WallClock, MovesPastAHundredYearsOrOutOf1970To2200AreRefusedAndLeaveItUnchanged) {
  constexpr double kStart = 1'700'000'000;  // 2023-11-14
  struct Case {
    double move;
    bool ok;
    const char* why;
  };
  const Case cases[] = {
      {std::nan(""), false, "finite"},
      {HUGE_VAL, false, "finite"},
      {-HUGE_VAL, false, "finite"},
      {1e308, false, "at most 100 years"},
      {1e10, false, "at most 100 years"},
      {8e9, false, "at most 100 years"},
      {3'155'760'001, false, "at most 100 years"},
      {-kStart - 1, false, "1970-01-01 to 2200-01-01"},
      {-kStart, true, ""},                                  // the epoch itself
      {3'155'760'000, true, ""},                            // 100 years on: 2123
      {-3'155'760'000, false, "1970-01-01 to 2200-01-01"},  // 1923
      {WallClock::kLatestSeconds - kStart, false, "at most 100 years"},
  };
  // Each case gets a fresh clock, so an accepted move cannot shift the start of the next. The
  // reasons also fix the order of the checks: finite first, then the size of the move, then the
  // date it lands on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    WallClock clock;
    clock.pin(std::chrono::system_clock::from_time_t(static_cast<std::time_t>(kStart)));
    std::string why;
    const double expected = c.ok ? kStart + c.move : kStart;
    EXPECT_EQ(clock.advance(c.move, why), c.ok) << why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), expected);
  }

  // Moves that each fit still stop at 2200.
  WallClock clock;
  clock.pin(std::chrono::system_clock::from_time_t(static_cast<std::time_t>(kStart)));
  std::string why;
  EXPECT_TRUE(clock.advance(3'000'000'000, why));
  EXPECT_FALSE(clock.advance(3'000'000'000, why)) << "2213";
  EXPECT_DOUBLE_EQ(clock.nowSeconds(), kStart + 3'000'000'000);
  // The end of the range itself can be reached: about 2.56 billion seconds remain, which is within
  // the limit for one move.
  EXPECT_TRUE(clock.advance(WallClock::kLatestSeconds - clock.nowSeconds(), why));
  EXPECT_DOUBLE_EQ(clock.nowSeconds(), WallClock::kLatestSeconds);
  EXPECT_EQ(clock.localNowText().size(), 19u);

  // Without a reason to fill, a refusal is one log line.
  LogCapture logs;
  // The clock already stands at the last allowed second, so even one more is refused.
  EXPECT_FALSE(clock.advance(1));
  EXPECT_EQ(logs.count(LogLevel::Error, "Wall clock not moved"), 1);
}

double systemSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(WallClock, FollowingTheFramesStartsAtTheSystemTimeAndThenMovesOnlyByTicks) {
  WallClock clock;
  clock.tick(1000.0);  // not following yet: a tick means nothing
  EXPECT_FALSE(clock.followsFrames());
  const double before = systemSeconds();
  clock.followFrames();
  const double after = systemSeconds();
  EXPECT_TRUE(clock.followsFrames());
  const double start = clock.nowSeconds();
  // The start must lie between the two system reads. The slack is needed because a double near 1.7
  // billion resolves only about a quarter of a microsecond.
  EXPECT_GE(start, before - 1e-6);
  EXPECT_LE(start, after + 1e-6);

  // The system clock runs on between two reads; the followed one stands still without a tick.
  const WallClock::time_point first = clock.now();
  EXPECT_EQ(clock.now(), first);
  EXPECT_EQ(clock.nowSeconds(), start);
  EXPECT_EQ(clock.localNowText(), clock.localNowText());

  for (int i = 0; i < 60; ++i) clock.tick(1.0 / 60.0);
  EXPECT_NEAR(clock.nowSeconds() - start, 1.0, 1e-6);
  clock.tick(2.5);
  EXPECT_NEAR(clock.nowSeconds() - start, 3.5, 1e-6);

  // Following again does not start over.
  clock.followFrames();
  EXPECT_NEAR(clock.nowSeconds() - start, 3.5, 1e-6);
}

TEST(WallClock, AFollowedClockIgnoresTicksThatAreNotAForwardFiniteFrame) {
  // The last entry shows that the limit is exclusive for ticks: a frame of exactly that length is
  // ignored too.
  const double ignored[] = {0.0, -1.0, -1e-9, std::nan(""), HUGE_VAL, -HUGE_VAL, WallClock::kMaxMoveSeconds};
  WallClock clock;
  clock.followFrames();
  clock.tick(0.25);
  const WallClock::time_point at = clock.now();
  for (double t : ignored) {
    SCOPED_TRACE(t);
    clock.tick(t);
    EXPECT_EQ(clock.now(), at);
  }
  // An ignored tick must not end the following or spoil the stored time, so an ordinary one still
  // adds its full length.
  clock.tick(0.25);
  EXPECT_NEAR(std::chrono::duration<double>(clock.now() - at).count(), 0.25, 1e-6) << "still following";
}

TEST(WallClock, AFollowedClockStillTakesMovesAndAPinWinsOverIt) {
  WallClock clock;
  clock.followFrames();
  const double start = clock.nowSeconds();
  EXPECT_TRUE(clock.advance(3600));
  EXPECT_NEAR(clock.nowSeconds() - start, 3600.0, 1e-6);
  clock.tick(1.5);
  EXPECT_NEAR(clock.nowSeconds() - start, 3601.5, 1e-6);
  EXPECT_TRUE(clock.advance(-7200));
  EXPECT_NEAR(clock.nowSeconds() - start, -3598.5, 1e-6);
  EXPECT_EQ(clock.nowSeconds(), clock.nowSeconds());

  const double pinned = 1'700'000'000;
  clock.pin(std::chrono::system_clock::from_time_t(static_cast<std::time_t>(pinned)));
  EXPECT_DOUBLE_EQ(clock.nowSeconds(), pinned);
  // Leaves the pinned date alone but still adds to the followed time underneath, which shows once
  // the pin is gone.
  clock.tick(10.0);
  EXPECT_DOUBLE_EQ(clock.nowSeconds(), pinned) << "a pinned clock does not move with the frames";
  EXPECT_TRUE(clock.advance(60));
  EXPECT_DOUBLE_EQ(clock.nowSeconds(), pinned + 60);

  // Unpinned, it is the followed clock again: the frames run while pinned count, the moves
  // made before the pin do not (a pin starts the offset over).
  clock.unpin();
  // The 60 s move made under the pin is carried over, while the earlier +3600 and -7200 are gone,
  // which gives 71.5 s.
  EXPECT_NEAR(clock.nowSeconds() - start, 1.5 + 10.0 + 60.0, 1e-6);
  EXPECT_EQ(clock.nowSeconds(), clock.nowSeconds());
}

TEST_F(EngineTest, AFollowedDeviceClockMovesByEachFramesRealDurationUncapped) {
  // The engine passes the real length of its frames on to this clock, so the expected total is 2 +
  // 5 + 1 = 8 s, whatever the cap or the scale.
  engine.clock().followFrames();
  const double start = engine.clock().nowSeconds();
  seconds(2.0);
  EXPECT_NEAR(engine.clock().nowSeconds() - start, 2.0, 1e-6);
  // A stall counts as at most a third of a second of game time, but the date moves by all of it.
  engine.frame(5.f);
  EXPECT_NEAR(engine.clock().nowSeconds() - start, 7.0, 1e-6);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), Time::maximumDeltaTime);
  // A paused game's frames still pass on the device.
  engine.time().setTimeScale(0.f);
  seconds(1.0);
  EXPECT_NEAR(engine.clock().nowSeconds() - start, 8.0, 1e-6);
}

TEST(WallClock, ABaseDateBeyondItsRangeReadsAsTheNearestEnd) {
  using std::chrono::system_clock;
  const std::pair<system_clock::time_point, double> cases[] = {
      {system_clock::time_point::max(), WallClock::kLatestSeconds},
      {system_clock::time_point::min(), WallClock::kEarliestSeconds},
      {system_clock::from_time_t(-86'400), WallClock::kEarliestSeconds},
  };
  for (const auto& [base, shown] : cases) {
    SCOPED_TRACE(shown);
    WallClock clock;
    clock.pin(base);
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), shown);
    EXPECT_EQ(clock.localNowText().size(), 19u);
    std::string why;
    // Only the reading is clamped, not the base. From a day before 1970, half a second more is
    // still before 1970, so the move is refused although the clock shows the very edge of the
    // range.
    EXPECT_FALSE(clock.advance(0.5, why)) << "still out of range";
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), shown);
  }
}

}  // namespace
}  // namespace mb
