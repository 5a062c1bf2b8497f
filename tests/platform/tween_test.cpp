/*
 * Plays tweens through the engine's TweenManager and checks the values they write, the callbacks
 * they fire and the state their handles report. Time is driven in two ways: step() hands exact
 * seconds straight to the manager, while frames() and seconds() run whole engine frames of 1/60 s,
 * so time scale and object destruction take part. TweenTest holds a scene object, a float x and
 * the counters that counting() writes to; ShakeTest adds run(), which records a shake's offsets
 * through onUpdate. Loops over cases that share x and calls have to reset both on every pass.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

using test::EngineTest;

// Interface stand-ins until the real interface components exist.
class Panel : public Component, public AlphaTweenable, public ColorTweenable {
 public:
  // Starts at full so that a fade to 0 has a distance to cover.
  float alpha = 1.f;
  glm::vec4 rgba{1.f};
  float tweenAlpha() const override { return alpha; }
  void setTweenAlpha(float a) override { alpha = a; }
  glm::vec4 tweenColor() const override { return rgba; }
  void setTweenColor(const glm::vec4& c) override { rgba = c; }
};

class Bar : public Component, public FillTweenable, public SliderTweenable {
 public:
  float fill = 0.f, value = 0.f;
  float tweenFill() const override { return fill; }
  void setTweenFill(float f) override { fill = f; }
  float tweenSliderValue() const override { return value; }
  void setTweenSliderValue(float v) override { value = v; }
};

// Neither a component nor a game object, so a test can own one in a unique_ptr and destroy it at
// an exact moment instead of at the end of a frame.
class Plain : public Object {};

// Counts what a tween calls back.
struct Calls {
  // sets counts writes of the value. steps counts loop ends, the last one included, so a
  // three-loop tween finishes with 3 steps and 1 complete.
  int sets = 0, updates = 0, steps = 0, completes = 0;
};

class TweenTest : public EngineTest {
 protected:
  TweenManager& tweens() { return engine.tweens(); }
  // One manager step with exact times, for checks that must not depend on frame sums.
  void step(float dt) { tweens().update(dt, dt); }

  // A linear 0 -> 1 float tween on `x` that records its callbacks in `calls`.
  TweenHandle counting(float duration, const Object* target = nullptr) {
    // No start value is passed: the getter supplies x when play begins. A test that sets one of
    // these callbacks again replaces the counter here and has to count for itself.
    return tweens()
        .to(target, [this] { return x; },
            [this](float v) {
              x = v;
              ++calls.sets;
            },
            1.f, duration)
        .setEase(Ease::Linear)
        .onUpdate([this] { ++calls.updates; })
        .onStepComplete([this] { ++calls.steps; })
        .onComplete([this] { ++calls.completes; });
  }

  // Members are initialised in the order they are declared, so go has to stay above t, which
  // refers to its transform.
  GameObject* go = scenes().create("tweened");
  Transform& t = go->transform();
  float x = 0.f;
  Calls calls;
};

// ---------------------------------------------------------------- timing

TEST_F(TweenTest, AMoveReachesItsEndOnTheExpectedFrameAndCompletesOnce) {
  int done = 0;
  TweenHandle h = tweens().move(t, {3.f, 0.f, -6.f}, 0.5f).setEase(Ease::Linear).onComplete([&] {
    ++done;
  });
  // 15 frames are 0.25 s, half of the duration: x = 3 * 0.5 = 1.5 and z = -6 * 0.5 = -3. The
  // tolerance covers the summed frame times.
  frames(15);
  EXPECT_NEAR(t.position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(t.position().z, -3.f, 1e-4f);
  EXPECT_NEAR(h.elapsedPercentage(), 0.5f, 1e-4f);
  // Frame 29 is at about 0.483 s, so x is near 2.9 and nothing may have completed yet.
  frames(14);
  EXPECT_TRUE(h.isActive());
  EXPECT_LT(t.position().x, 3.f);
  EXPECT_EQ(done, 0);

  frames(1);  // the 30th frame of 1/60 s
  // Compared exactly: the last update has to land on the end value itself, whatever the rounding
  // in 30 added frame times.
  EXPECT_EQ(t.position(), glm::vec3(3.f, 0.f, -6.f));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.isActive());
  EXPECT_TRUE(h.isComplete());
  EXPECT_EQ(h.elapsedPercentage(), 1.f);
  // The manager has let go of the finished tween, yet the handle still answers for it.
  EXPECT_EQ(tweens().count(), 0);
  frames(10);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
  TweenHandle h =
      tweens().localMove(t, {10.f, 0.f, 0.f}, 1.f).setDelay(0.5f).setEase(Ease::Linear);
  frames(10);
  EXPECT_EQ(t.localPosition(), glm::vec3(0.f));  // untouched while waiting
  EXPECT_EQ(h.elapsedPercentage(), 0.f);
  t.setLocalPosition({4.f, 0.f, 0.f});  // something else moves it meanwhile
  frames(20);                           // the delay ends on this frame
  EXPECT_NEAR(t.localPosition().x, 4.f, 1e-3f);
  // Half of the 1 s play, from the start read after the delay: 4 + (10 - 4) * 0.5 = 7. A start
  // read at creation would give 5.
  frames(30);
  EXPECT_NEAR(t.localPosition().x, 7.f, 1e-3f);
  frames(30);
  EXPECT_EQ(t.localPosition().x, 10.f);
  EXPECT_TRUE(h.isComplete());
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrementalAcrossLoopEnds) {
  struct Sample {
    // Seconds since the case began, not since the sample before.
    float at, value;
    // Running total of loop ends passed by then.
    int steps;
    float percent;  // of the whole play
  };
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    std::vector<Sample> samples;
    float final;
  };
  // Each loop lasts 1 s and covers 0 to 1. Restart at 1.25 s is a quarter into its second loop: x
  // = 0.25, one step, 1.25 / 3 = 5/12 of the play. Yoyo at 1.25 s is a quarter into the way back:
  // 1 - 0.25 = 0.75. Incremental at 2.25 s has two whole distances behind it: 2 + 0.25 = 2.25.
  const Case cases[] = {
      {"once", LoopType::Restart, 1, {{0.5f, 0.5f, 0, 0.5f}}, 1.f},
      {"restart", LoopType::Restart, 3,
       {{0.25f, 0.25f, 0, 1 / 12.f}, {1.25f, 0.25f, 1, 5 / 12.f}, {2.5f, 0.5f, 2, 10 / 12.f}},
       1.f},
      {"restart, one step over two loop ends", LoopType::Restart, 3,
       {{2.75f, 0.75f, 2, 11 / 12.f}}, 1.f},
      {"yoyo there and back", LoopType::Yoyo, 2,
       {{0.75f, 0.75f, 0, 0.375f}, {1.25f, 0.75f, 1, 0.625f}, {1.75f, 0.25f, 1, 0.875f}}, 0.f},
      {"yoyo, odd count ends at the end", LoopType::Yoyo, 3, {{2.25f, 0.25f, 2, 0.75f}}, 1.f},
      {"yoyo, one step over three loop ends", LoopType::Yoyo, 6, {{3.5f, 0.5f, 3, 3.5f / 6}},
       0.f},
      {"incremental", LoopType::Incremental, 3,
       {{0.5f, 0.5f, 0, 0.5f / 3}, {1.5f, 1.5f, 1, 0.5f}, {2.25f, 2.25f, 2, 0.75f}}, 3.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x = 0.f;
    calls = {};
    TweenHandle h = counting(1.f).setLoops(c.loops, c.type);
    float now = 0.f;
    for (const Sample& s : c.samples) {
      // Samples hold absolute times, so only the difference is played. A first sample at 2.75
      // therefore crosses two loop ends in a single update.
      step(s.at - now);
      now = s.at;
      EXPECT_NEAR(x, s.value, 1e-5f) << "at " << s.at;
      EXPECT_EQ(calls.steps, s.steps) << "at " << s.at;
      EXPECT_NEAR(h.elapsedPercentage(), s.percent, 1e-5f) << "at " << s.at;
    }
    EXPECT_EQ(calls.completes, 0);
    step(100.f);  // far past the end, in one step
    EXPECT_EQ(x, c.final);
    // Loop ends jumped over by one long step still fire one callback each, while completion fires
    // once.
    EXPECT_EQ(calls.steps, c.loops);
    EXPECT_EQ(calls.completes, 1);
    EXPECT_FALSE(h.isActive());
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
  // This setEase replaces the linear one from counting(). InQuad squares the progress, so 0.25
  // gives 0.0625.
  counting(1.f).setEase(Ease::InQuad).setLoops(2, LoopType::Yoyo);
  step(0.25f);
  const float out = x;
  EXPECT_NEAR(out, 0.0625f, 1e-6f);
  // The time is now 1.75 s. Mirroring the way out gives 0.0625 again; easing the way back afresh
  // would give 1 - 0.75 * 0.75 = 0.4375.
  step(1.5f);  // 0.25 s before the end of the way back
  EXPECT_NEAR(x, out, 1e-6f);
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
  TweenHandle h = counting(0.5f).setLoops(-1, LoopType::Restart);
  seconds(10.0);
  EXPECT_TRUE(h.isActive());
  // 10 s of 0.5 s loops.
  EXPECT_EQ(calls.steps, 20);
  EXPECT_EQ(calls.completes, 0);
  frames(15);
  // 15 frames are 0.25 s, half a loop. An endless play has no total length, so both forms of the
  // call report the progress of the current loop.
  EXPECT_NEAR(h.elapsedPercentage(), 0.5f, 1e-3f);
  EXPECT_NEAR(h.elapsedPercentage(false), 0.5f, 1e-3f);

  h.kill();
  const float stopped = x;
  frames(60);
  EXPECT_FALSE(h.isActive());
  // Killing is not completing: x stays where it was, onComplete stays silent and the handle
  // reports no completion.
  EXPECT_FALSE(h.isComplete());
  EXPECT_EQ(x, stopped);
  EXPECT_EQ(calls.completes, 0);
  EXPECT_EQ(tweens().count(), 0);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsTheLoopItIsIn) {
  struct Case {
    LoopType type;
    float at;
    float expected;
  };
  // At 2.25 s the third loop is running, so an incremental tween ends at three distances, 3. Yoyo
  // loops alternate: the second ends at 0, the third at 1.
  const Case cases[] = {
      {LoopType::Restart, 2.25f, 1.f},
      {LoopType::Yoyo, 1.25f, 0.f},  // on the way back: ends at the start
      {LoopType::Yoyo, 2.25f, 1.f},
      {LoopType::Incremental, 2.25f, 3.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.at);
    x = 0.f;
    calls = {};
    TweenHandle h = counting(1.f).setLoops(-1, c.type);
    step(c.at);
    h.complete();
    EXPECT_EQ(x, c.expected);
    EXPECT_EQ(calls.completes, 1);
    EXPECT_TRUE(h.isComplete());
    // A further step shows that the endless tween is really over: x holds and no second completion
    // follows.
    step(1.f);
    EXPECT_EQ(x, c.expected);
    EXPECT_EQ(calls.completes, 1);
  }
}

TEST_F(TweenTest, TimeScaleFreezesOrSpeedsScaledTweensWhileUnscaledOnesKeepRealTime) {
  float hud = 0.f;
  TweenHandle world = tweens().localMove(t, {1.f, 0.f, 0.f}, 0.5f).setEase(Ease::Linear);
  // setUpdate(true) puts this tween on real time, so a time scale of 0 does not hold it. The null
  // target ties it to no object.
  TweenHandle ui = tweens()
                       .value(nullptr, 0.f, 1.f, 0.5f, [&](float v) { hud = v; })
                       .setEase(Ease::Linear)
                       .setUpdate(true);
  engine.time().setTimeScale(0.f);
  frames(29);
  EXPECT_EQ(t.localPosition().x, 0.f);
  EXPECT_TRUE(ui.isActive());
  frames(1);
  EXPECT_EQ(hud, 1.f);
  EXPECT_TRUE(ui.isComplete());
  // Frozen by the time scale is not paused: the tween still counts as playing.
  EXPECT_TRUE(world.isPlaying());

  engine.time().setTimeScale(2.f);
  // At scale 2 each frame is worth 1/30 s, so 14 frames make about 0.467 s of the 0.5 s and the
  // 15th ends it.
  frames(14);
  EXPECT_TRUE(world.isActive());
  frames(1);  // 0.5 s of game time in 15 frames
  EXPECT_TRUE(world.isComplete());
  EXPECT_EQ(t.localPosition().x, 1.f);
}

TEST_F(TweenTest, ZeroAndNegativeDurationsFinishAtTheFirstUpdate) {
  for (float duration : {0.f, -1.f}) {
    SCOPED_TRACE(duration);
    x = 0.f;
    calls = {};
    TweenHandle h = counting(duration).setLoops(3, LoopType::Incremental);
    EXPECT_EQ(x, 0.f);  // nothing happens before the first update
    step(0.001f);
    // All three loops end inside one small step, each adding the distance of 1.
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(calls.steps, 3);
    EXPECT_EQ(calls.completes, 1);
    EXPECT_TRUE(h.isComplete());
  }
  // Zero and negative durations are accepted without an error line, unlike the NaN in the next
  // test.
  EXPECT_EQ(logs.count(LogLevel::Error, ""), 0);
}

TEST_F(TweenTest, BadSettingsAreRefusedWithOneLogLineEach) {
  // NaN can be neither played nor treated as zero, so no tween is made and the handle comes back
  // empty.
  TweenHandle nan = counting(std::nanf(""));
  EXPECT_FALSE(nan.isActive());
  nan.setLoops(3, LoopType::Yoyo).setDelay(1.f).complete();  // a no-op, not a crash
  EXPECT_EQ(tweens().count(), 0);
  EXPECT_EQ(logs.count(LogLevel::Error, "duration"), 1);
  EXPECT_FALSE(tweens().move(t, {NAN, 0.f, 0.f}, 1.f));
  EXPECT_EQ(logs.count(LogLevel::Error, "end value"), 1);

  // Zero loops, a negative delay and an unknown ease fall back to once, none and linear.
  TweenHandle h = counting(1.f).setLoops(0, LoopType::Yoyo).setDelay(-2.f).setEase(
      static_cast<Ease>(77));
  EXPECT_EQ(logs.count(LogLevel::Error, "loops 0"), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "delay -2"), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "ease 77"), 1);
  // x = 0.25 after 0.25 s shows both fallbacks at work: a delay would leave x at 0 and a curved
  // ease would give another value.
  step(0.25f);
  EXPECT_NEAR(x, 0.25f, 1e-6f);
  step(1.f);
  EXPECT_EQ(calls.steps, 1);
  EXPECT_TRUE(h.isComplete());

  // Endless loops of no length would never use up a step, so the pair is refused with a log line
  // and the tween finishes instead.
  TweenHandle forever = counting(0.f).setLoops(-1, LoopType::Restart);
  EXPECT_EQ(logs.count(LogLevel::Error, "loop endlessly"), 1);
  step(0.1f);
  EXPECT_TRUE(forever.isComplete());
}

TEST_F(TweenTest, ARelativeEndIsAnOffsetFromTheStart) {
  TweenHandle h = tweens().localMove(t, {1.f, -1.f, 0.f}, 0.5f).setRelative();
  t.setLocalPosition({2.f, 2.f, 2.f});  // before the first update, so this is the start
  seconds(0.5);
  // Start plus offset: (2, 2, 2) + (1, -1, 0) = (3, 1, 2).
  EXPECT_EQ(t.localPosition(), glm::vec3(3.f, 1.f, 2.f));
  EXPECT_TRUE(h.isComplete());

  TweenHandle late = tweens().localMove(t, {5.f, 0.f, 0.f}, 1.f);
  frames(1);
  // The first update has already read the start, so this call only logs a warning and the end
  // stays absolute: x finishes at 5, not at 3 + 5 = 8.
  late.setRelative();
  EXPECT_EQ(logs.count(LogLevel::Warning, "relative"), 1);
  late.complete();
  EXPECT_EQ(t.localPosition(), glm::vec3(5.f, 0.f, 0.f));
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndPlaysTheWholeTweenAgain) {
  TweenHandle h = counting(1.f).setDelay(0.5f);
  // 0.5 s of delay, then 0.5 s of play.
  step(1.f);
  EXPECT_NEAR(x, 0.5f, 1e-6f);
  // restart() writes the start value at once, without waiting for an update.
  h.restart();
  EXPECT_EQ(x, 0.f);
  step(0.75f);  // the delay again, then a quarter
  EXPECT_NEAR(x, 0.25f, 1e-6f);
  // 0.75 s of the second play is done, so completion is still a quarter second away.
  step(0.5f);
  EXPECT_EQ(calls.completes, 0);
  step(0.25f);
  EXPECT_EQ(calls.completes, 1);
  EXPECT_EQ(x, 1.f);
}

// ---------------------------------------------------------------- control by target and id

TEST_F(TweenTest, KillKillCompletingAndCompleteByTarget) {
  enum Action { Kill, KillCompleting, Complete };
  struct Case {
    Action action;
    float expected;
    int completes;
  };
  // All three act half way through a move from 0 to 10. Kill leaves x at 5 and calls nothing; the
  // other two jump to 10 and fire onComplete.
  const Case cases[] = {{Kill, 5.f, 0}, {KillCompleting, 10.f, 1}, {Complete, 10.f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    // New objects on every pass, so the hit counts below see this pass's tweens alone.
    Transform& a = scenes().create("a")->transform();
    Transform& b = scenes().create("b")->transform();
    int completes = 0;
    tweens().localMove(a, {10.f, 0.f, 0.f}, 1.f).setEase(Ease::Linear).onComplete([&] {
      ++completes;
    });
    // The control: a tween on another object that has to run on untouched to its own end.
    TweenHandle other = tweens().localMove(b, {10.f, 0.f, 0.f}, 1.f).setEase(Ease::Linear);
    seconds(0.5);
    // Each call returns how many tweens it acted on.
    const int hits = c.action == Kill             ? tweens().kill(&a)
                     : c.action == KillCompleting ? tweens().kill(&a, true)
                                                  : tweens().complete(&a);
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(a.localPosition().x, c.expected, 1e-3f);
    EXPECT_EQ(completes, c.completes);
    EXPECT_FALSE(tweens().isTweening(&a));
    EXPECT_TRUE(tweens().isTweening(&b));
    seconds(0.5);
    EXPECT_NEAR(a.localPosition().x, c.expected, 1e-3f);
    EXPECT_EQ(completes, c.completes);
    EXPECT_TRUE(other.isComplete());
    // Kill, kill with completion and complete all leave nothing behind on the target.
    EXPECT_EQ(tweens().kill(&a), 0);
  }
}

TEST_F(TweenTest, AGameObjectCoversTheTweensOnItsComponentsAComponentOnlyItsOwn) {
  auto* panel = go->addComponent<Panel>();
  Transform& bystander = scenes().create("bystander")->transform();
  tweens().move(t, {1.f, 0.f, 0.f}, 1.f);
  tweens().fade(*panel, 0.f, 1.f);
  tweens().value(go, 0.f, 1.f, 1.f, [](float) {});
  tweens().move(bystander, {1.f, 0.f, 0.f}, 1.f);
  frames(1);

  // Asked by component, the kill takes the fade and leaves the tweens on the transform and on the
  // game object alone.
  EXPECT_EQ(tweens().kill(panel), 1);
  EXPECT_TRUE(tweens().isTweening(&t));
  EXPECT_TRUE(tweens().isTweening(go));
  EXPECT_EQ(tweens().kill(go), 2);  // its own and its transform's
  EXPECT_FALSE(tweens().isTweening(&t));
  EXPECT_TRUE(tweens().isTweening(&bystander));
  EXPECT_EQ(tweens().count(), 1);
}

TEST_F(TweenTest, PauseAndPlayByTarget) {
  TweenHandle h = tweens().localMove(t, {1.f, 0.f, 0.f}, 1.f).setEase(Ease::Linear);
  TweenHandle waiting =
      tweens().value(go, 0.f, 1.f, 0.5f, [&](float v) { x = v; }).setDelay(0.5f);
  // The move is a quarter done, and the second tween has used 0.25 s of its 0.5 s delay.
  seconds(0.25);
  EXPECT_EQ(tweens().pause(go), 2);
  // A paused tween stops playing but stays active, and isTweening() still finds it below.
  EXPECT_FALSE(h.isPlaying());
  EXPECT_TRUE(h.isActive());
  const float held = t.localPosition().x;
  seconds(2.0);
  EXPECT_EQ(t.localPosition().x, held);
  EXPECT_EQ(x, 0.f);  // the delay waits too
  EXPECT_TRUE(tweens().isTweening(&t));

  EXPECT_EQ(tweens().play(&t), 1);  // the transform's only
  EXPECT_TRUE(h.isPlaying());
  EXPECT_FALSE(waiting.isPlaying());
  seconds(0.75);
  EXPECT_TRUE(h.isComplete());
  EXPECT_EQ(t.localPosition().x, 1.f);
  waiting.play();
  // Resumes where the pause caught it: 0.25 s of delay left plus 0.5 s of play.
  seconds(0.75);
  EXPECT_TRUE(waiting.isComplete());
}

TEST_F(TweenTest, ControlById) {
  float a = 0.f, b = 0.f;
  tweens().value(nullptr, 0.f, 1.f, 1.f, [&](float v) { a = v; }).setId("hud");
  tweens().value(nullptr, 0.f, 1.f, 1.f, [&](float v) { b = v; }).setId("hud");
  // Has no id, so the calls by id must pass it over.
  TweenHandle other = tweens().value(nullptr, 0.f, 1.f, 1.f, [&](float v) { x = v; });
  frames(1);
  EXPECT_EQ(tweens().pauseById("hud"), 2);
  EXPECT_TRUE(tweens().isTweeningById("hud"));
  EXPECT_EQ(tweens().playById("hud"), 2);
  EXPECT_EQ(tweens().completeById("hud"), 2);
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(b, 1.f);
  EXPECT_FALSE(tweens().isTweeningById("hud"));
  // Completed tweens have left the manager, so nothing with that id remains to kill.
  EXPECT_EQ(tweens().killById("hud"), 0);
  EXPECT_EQ(tweens().killById(""), 0);  // an empty id names no tween
  EXPECT_TRUE(other.isActive());
  EXPECT_EQ(tweens().killAll(), 1);
  EXPECT_EQ(tweens().count(), 0);
}

// ---------------------------------------------------------------- dying targets, callbacks

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsWithoutCallingAnythingBack) {
  auto* panel = go->addComponent<Panel>();
  // The setter writes x and never touches the panel. The panel is only the target, whose life
  // decides how long the tween runs.
  counting(1.f, panel);
  int moveCompletes = 0;
  tweens().move(t, {5.f, 0.f, 0.f}, 0.5f).onComplete([&] { ++moveCompletes; });
  frames(10);
  EXPECT_EQ(calls.sets, 10);

  scenes().destroy(go);
  frames(1);  // still there for this frame's update; gone at its end
  // Taken after the frame of the destruction, which may still have advanced the tween. From here
  // on the counts have to stand still.
  const Calls atDestroy = calls;
  // Long enough for both tweens to have ended had they lived on, so the zero completions below
  // mean they were stopped.
  frames(60);
  EXPECT_EQ(calls.sets, atDestroy.sets);
  EXPECT_EQ(calls.updates, atDestroy.updates);
  EXPECT_EQ(calls.completes, 0);
  EXPECT_EQ(moveCompletes, 0);
  EXPECT_EQ(tweens().count(), 0);
}

TEST_F(TweenTest, ATargetDestroyedMidUpdateStopsTheRestOfItsTweensThatSameUpdate) {
  auto plain = std::make_unique<Plain>();
  int laterSets = 0;
  TweenHandle first = tweens().value(plain.get(), 0.f, 1.f, 1.f, [](float) {});
  // Tweens advance in the order they were made, so on the third frame this one destroys the shared
  // target just before later has its turn.
  first.onUpdate([&] {
    if (engine.time().frameCount() == 3) plain.reset();
  });
  TweenHandle later = tweens()
                          .value(plain.get(), 0.f, 1.f, 1.f, [&](float) { ++laterSets; })
                          .onComplete([&] { ++calls.completes; });
  frames(5);
  // One write each in frames 1 and 2. A third would mean the target is checked once per update
  // instead of before each tween.
  EXPECT_EQ(laterSets, 2);
  later.complete();  // already stopped: nothing to call
  EXPECT_EQ(laterSets, 2);
  EXPECT_EQ(calls.completes, 0);
  EXPECT_FALSE(first.isActive());

  // Completing one whose target is gone before any update calls nothing either.
  auto doomed = std::make_unique<Plain>();
  // Counts setter and completion together, so a single call of either shows.
  int doomedCalls = 0;
  TweenHandle h = tweens()
                      .value(doomed.get(), 0.f, 1.f, 1.f, [&](float) { ++doomedCalls; })
                      .onComplete([&] { ++doomedCalls; });
  doomed.reset();
  // No update has run since the target died, so complete() has to notice that by itself.
  h.complete();
  EXPECT_EQ(doomedCalls, 0);
  EXPECT_FALSE(h.isActive());
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTween) {
  TweenHandle h = counting(1.f);
  // Takes the place of the counter from counting(), hence the increment inside.
  h.onUpdate([&] {
    if (++calls.updates == 3) h.kill();
  });
  frames(10);
  EXPECT_EQ(calls.updates, 3);
  // Within an update the value is written before onUpdate runs, so the third write has happened by
  // the time the tween is killed.
  EXPECT_EQ(calls.sets, 3);
  EXPECT_EQ(calls.completes, 0);
  EXPECT_FALSE(h.isActive());
}

TEST_F(TweenTest, CompletingFromAStepCallbackStopsTheRestOfALongStep) {
  TweenHandle h = counting(0.1f).setLoops(10, LoopType::Yoyo);
  h.onStepComplete([&] {
    if (++calls.steps == 2) h.complete();
  });
  step(0.55f);  // crosses five loop ends
  // complete() runs inside the second callback: it jumps to the end of all ten loops, fires no
  // further step callbacks, and the rest of the 0.55 s is dropped.
  EXPECT_EQ(calls.steps, 2);
  EXPECT_EQ(calls.completes, 1);
  EXPECT_EQ(x, 0.f);  // ten yoyo loops end at the start
}

TEST_F(TweenTest, ACallbackMayKillOthersAndStartNewOnesWhichWaitForTheNextFrame) {
  float late = -1.f;
  TweenHandle victim = tweens().value(nullptr, 0.f, 1.f, 1.f, [](float) {});
  TweenHandle made;
  // A duration of 0 makes this complete in the first update, so its callback kills and creates
  // while the manager is in the middle of advancing tweens.
  tweens().value(nullptr, 0.f, 1.f, 0.f, [](float) {}).onComplete([&] {
    victim.kill();
    made = tweens()
               .value(nullptr, 0.f, 1.f, 1.f, [&](float v) { late = v; })
               .setEase(Ease::Linear);
  });
  frames(1);
  EXPECT_FALSE(victim.isActive());
  EXPECT_TRUE(made.isActive());
  EXPECT_EQ(late, -1.f);  // not advanced in the frame that made it
  // 30 frames are half of its 1 s, counted from the frame after it was made.
  frames(30);
  EXPECT_NEAR(late, 0.5f, 1e-4f);

  // Killing everything, the running tween included, from inside an update.
  for (int i = 0; i < 5; ++i) counting(1.f);
  // killAll() also removes the tween whose callback is running. The second frame shows that the
  // manager carries on normally afterwards.
  counting(1.f).onUpdate([&] { tweens().killAll(); });
  frames(2);
  EXPECT_EQ(tweens().count(), 0);
}

TEST_F(TweenTest, ACallbackMayReplaceItself) {
  TweenHandle h = counting(1.f);
  int second = 0;
  h.onUpdate([&] {
    ++calls.updates;
    // Overwrites the callback that is still executing, so the manager must keep the running one
    // alive until it returns.
    h.onUpdate([&] { ++second; });
  });
  frames(3);
  // The first frame runs the original, the next two the replacement. Setting a callback replaces
  // the old one and does not add to it.
  EXPECT_EQ(calls.updates, 1);
  EXPECT_EQ(second, 2);
}

// ---------------------------------------------------------------- transforms

TEST_F(TweenTest, ScalePopWithOvershootComesBackExactly) {
  int done = 0;
  float peak = 0.f;
  tweens()
      .scale(t, glm::vec3(1.2f), 0.15f)
      .setEase(Ease::OutBack)
      .setLoops(2, LoopType::Yoyo)
      .onUpdate([&] { peak = std::max(peak, t.localScale().x); })
      .onComplete([&] { ++done; });
  // Two loops of 0.15 s: up and back down.
  seconds(0.3);
  // OutBack runs past its end value before settling, so the peak lies above 1.2.
  EXPECT_GT(peak, 1.2f);
  EXPECT_EQ(t.localScale(), glm::vec3(1.f));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesFree) {
  GameObject* parent = scenes().create("parent");
  // With the parent at x = 10, world x 20 means local x 10. This tells moveX apart from a local
  // move.
  parent->transform().setPosition({10.f, 0.f, 0.f});
  t.setParent(&parent->transform(), false);
  t.setLocalPosition({1.f, 2.f, 3.f});
  tweens().moveX(t, 20.f, 0.5f);  // world x
  tweens().localMoveY(t, 4.f, 0.5f);
  frames(10);
  // Another writer raises z from 3 to 4 in mid-tween. A tween that wrote back the whole vector
  // would return z to 3.
  t.setLocalPosition(t.localPosition() + glm::vec3(0.f, 0.f, 1.f));
  frames(20);
  EXPECT_NEAR(t.position().x, 20.f, 1e-5f);
  EXPECT_EQ(t.localPosition().y, 4.f);
  EXPECT_NEAR(t.localPosition().z, 4.f, 1e-6f);
}

float angleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessRelative) {
  t.setLocalEulerAngles({0.f, -30.f, 0.f});  // reads back as 330
  // From 330 to 30 the short way is 60 degrees through 0, so half way is no rotation at all. The
  // long way would be at 180 there.
  tweens().localRotate(t, {0.f, 30.f, 0.f}, 1.f).setEase(Ease::Linear);
  seconds(0.5);
  EXPECT_LT(angleBetween(t.localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f)), 0.05f);
  seconds(0.5);
  EXPECT_LT(angleBetween(t.localRotation(), quatFromEuler({0.f, 30.f, 0.f})), 0.01f);

  Transform& coin = scenes().create("coin")->transform();
  // Relative keeps the full turn: 180 degrees at half time, then back to where it began. Taken the
  // short way, 360 would be no movement.
  tweens().rotate(coin, {0.f, 0.f, 360.f}, 1.f).setRelative().setEase(Ease::Linear);
  seconds(0.5);
  EXPECT_LT(angleBetween(coin.rotation(), quatFromEuler({0.f, 0.f, 180.f})), 0.05f);
  seconds(0.5);
  EXPECT_LT(angleBetween(coin.rotation(), glm::quat(1.f, 0.f, 0.f, 0.f)), 0.05f);
}

// ---------------------------------------------------------------- shakes and punches

struct Trace {
  std::vector<glm::vec3> offsets;
  // Limits per axis. min and max begin at zero, the start itself, so a swing to one side only
  // leaves the other limit at 0.
  glm::vec3 maxAbs{0.f}, min{0.f}, max{0.f};
  void add(const glm::vec3& o) {
    offsets.push_back(o);
    maxAbs = glm::max(maxAbs, glm::abs(o));
    min = glm::min(min, o);
    max = glm::max(max, o);
  }
};

class ShakeTest : public TweenTest {
 protected:
  // Runs a position or scale tween to its end, tracing the offsets from `start`.
  Trace run(TweenHandle h, const glm::vec3& start, bool scale, float duration) {
    Trace trace;
    // Reads the fixture's t, so h must be a tween on it. The callback refers to the local trace,
    // so the duration has to cover the whole tween and let it end before run() returns.
    h.onUpdate([&, scale] { trace.add((scale ? t.localScale() : t.localPosition()) - start); });
    seconds(duration);
    EXPECT_TRUE(h.isComplete());
    return trace;
  }
};

TEST_F(ShakeTest, ShakesStayWithinTheirStrengthAndEndExactlyAtTheStart) {
  // The zero strength on z must give exactly no movement on that axis.
  const glm::vec3 strength(0.5f, 0.25f, 0.f);
  for (bool scale : {false, true}) {
    SCOPED_TRACE(scale ? "scale" : "position");
    const glm::vec3 start(1.f, 2.f, 3.f);
    scale ? t.setLocalScale(start) : t.setLocalPosition(start);
    TweenHandle h = scale ? tweens().shakeScale(t, 1.f, strength, 20, 90.f)
                          : tweens().shakePosition(t, 1.f, strength, 20, 90.f);
    const Trace trace = run(h, start, scale, 1.f);
    EXPECT_LE(trace.maxAbs.x, strength.x + 1e-6f);
    EXPECT_LE(trace.maxAbs.y, strength.y + 1e-6f);
    EXPECT_EQ(trace.maxAbs.z, 0.f);
    EXPECT_GT(trace.maxAbs.x + trace.maxAbs.y, 0.2f);  // it did shake
    // The swings fade out: the last quarter stays smaller than the first.
    const size_t q = trace.offsets.size() / 4;
    // Compares the largest swing of each quarter, since a single frame can catch a shake close to
    // its start at any time.
    float early = 0.f, late = 0.f;
    for (size_t i = 0; i < q; ++i) early = std::max(early, glm::length(trace.offsets[i]));
    for (size_t i = 3 * q; i < trace.offsets.size(); ++i)
      late = std::max(late, glm::length(trace.offsets[i]));
    EXPECT_LT(late, early * 0.75f);
    EXPECT_EQ(scale ? t.localScale() : t.localPosition(), start);
  }
}

TEST_F(ShakeTest, AShakeReplaysFromTheGeneratorState) {
  // Saved before the shake is created and put back before the second, so both draw the same random
  // numbers.
  const Random::State saved = engine.random().state();
  const Trace first = run(tweens().shakePosition(t, 0.5f, glm::vec3(1.f)), glm::vec3(0.f),
                          false, 0.5f);
  engine.random().setState(saved);
  const Trace again = run(tweens().shakePosition(t, 0.5f, glm::vec3(1.f)), glm::vec3(0.f),
                          false, 0.5f);
  EXPECT_EQ(first.offsets, again.offsets);
  // The generator is not put back this time, so the shake takes another path.
  const Trace fresh = run(tweens().shakePosition(t, 0.5f, glm::vec3(1.f)), glm::vec3(0.f),
                          false, 0.5f);
  EXPECT_NE(first.offsets, fresh.offsets);
}

TEST_F(ShakeTest, WithoutRandomnessAShakeSwingsBackAndForthOnOneLine) {
  const Trace trace =
      run(tweens().shakePosition(t, 1.f, glm::vec3(1.f, 1.f, 0.f), 6, 0.f), glm::vec3(0.f),
          false, 1.f);
  // Every offset lies on the first swing's line through the start, on both sides of it.
  const glm::vec3 line = glm::normalize(trace.offsets[5]);
  float forth = 0.f, back = 0.f;
  for (const glm::vec3& o : trace.offsets) {
    // line has length 1, so the cross product's length is the distance from the line and the dot
    // product the signed distance along it.
    EXPECT_NEAR(glm::length(glm::cross(o, line)), 0.f, 1e-5f);
    forth = std::max(forth, glm::dot(o, line));
    back = std::min(back, glm::dot(o, line));
  }
  EXPECT_GT(forth, 0.5f);
  EXPECT_LT(back, -0.5f);
}

TEST_F(ShakeTest, PunchesSwingOutFirstShrinkAndEndExactlyAtTheStart) {
  const glm::vec3 start(0.f, 1.f, 0.f);
  t.setLocalPosition(start);
  const Trace trace = run(tweens().punchPosition(t, {1.f, 0.f, 0.f}, 0.5f, 5, 0.5f), start,
                          false, 0.5f);
  EXPECT_GT(trace.offsets[3].x, 0.f);  // out along the punch first
  EXPECT_GT(trace.max.x, 0.9f);
  EXPECT_LE(trace.max.x, 1.f + 1e-6f);
  // The elasticity of 0.5 limits the swing behind the start to half of the punch.
  EXPECT_LT(trace.min.x, -0.2f);  // the back-swings, at most half as far
  EXPECT_GE(trace.min.x, -0.5f - 1e-6f);
  EXPECT_EQ(trace.maxAbs.y, 0.f);
  EXPECT_EQ(t.localPosition(), start);

  // The scale has not been touched so far, so this one starts from 1.
  const Trace pop =
      run(tweens().punchScale(t, glm::vec3(0.3f), 0.3f), glm::vec3(1.f), true, 0.3f);
  EXPECT_LE(pop.maxAbs.x, 0.3f + 1e-6f);
  EXPECT_EQ(t.localScale(), glm::vec3(1.f));
}

TEST_F(ShakeTest, RotationShakesAndPunchesComeBackToTheStartRotation) {
  const glm::quat start = quatFromEuler({10.f, 20.f, 30.f});
  t.setLocalRotation(start);
  float furthest = 0.f;
  // Measures the whole angle from the start rotation. With strength on one axis only, it can be
  // compared directly with that strength.
  const auto track = [&] { furthest = std::max(furthest, angleBetween(t.localRotation(), start)); };
  tweens().shakeRotation(t, 0.5f, {0.f, 0.f, 15.f}).onUpdate(track);
  seconds(0.5);
  EXPECT_GT(furthest, 2.f);
  EXPECT_LE(furthest, 15.f + 1e-3f);
  EXPECT_LT(angleBetween(t.localRotation(), start), 1e-3f);

  // Cleared so that the punch is judged by its own peak, not the shake's.
  furthest = 0.f;
  tweens().punchRotation(t, {0.f, 0.f, 20.f}, 0.5f).onUpdate(track);
  seconds(0.5);
  EXPECT_GT(furthest, 15.f);
  EXPECT_LT(angleBetween(t.localRotation(), start), 1e-3f);
}

TEST_F(ShakeTest, BadShakeSettingsAreClampedWithALogLine) {
  // Vibrato 0 and randomness 400 are each logged and clamped, and the shake still plays.
  tweens().shakePosition(t, 0.5f, glm::vec3(1.f), 0, 400.f);
  tweens().punchScale(t, glm::vec3(1.f), 0.5f, 10, 3.f);
  // An infinite strength is refused outright: no tween, an empty handle.
  EXPECT_FALSE(tweens().shakeScale(t, 0.5f, {INFINITY, 0.f, 0.f}));
  EXPECT_EQ(logs.count(LogLevel::Error, "vibrato 0"), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "randomness 400"), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "elasticity 3"), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "strength"), 1);
  seconds(0.5);
  EXPECT_EQ(tweens().count(), 0);
}

// ---------------------------------------------------------------- interface values

TEST_F(TweenTest, InterfaceValuesFadeColourFillAndSlide) {
  auto* panel = go->addComponent<Panel>();
  auto* bar = go->addComponent<Bar>();
  tweens().fade(*panel, 0.f, 0.5f).setEase(Ease::Linear);
  tweens().color(*panel, {1.f, 0.f, 0.f, 1.f}, 0.5f).setEase(Ease::Linear);
  float highestFill = 0.f;
  tweens().fill(*bar, 1.f, 0.5f).setEase(Ease::OutBack).onUpdate([&] {
    highestFill = std::max(highestFill, bar->fill);
  });
  tweens().slider(*bar, 40.f, 0.5f).setEase(Ease::Linear);
  // Half way: alpha and green fall from 1 to 0.5, and the slider is at 20 of 40.
  seconds(0.25);
  EXPECT_NEAR(panel->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(panel->rgba.g, 0.5f, 1e-4f);
  EXPECT_NEAR(bar->value, 20.f, 1e-3f);
  seconds(0.25);
  EXPECT_EQ(panel->alpha, 0.f);
  EXPECT_EQ(panel->rgba, glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(bar->fill, 1.f);
  EXPECT_EQ(highestFill, 1.f);  // the overshoot is held at a full bar
  EXPECT_EQ(bar->value, 40.f);

  // An end above a full bar is logged, and the bar stays at 1 after the tween has had its 0.1 s.
  tweens().fill(*bar, 1.5f, 0.1f);
  EXPECT_EQ(logs.count(LogLevel::Error, "Fill amount 1.5"), 1);
  tweens().fade(*panel, 1.f, 1.f);
  // Killed before its first update, so alpha keeps the 0 of the earlier fade. The bar's tween
  // belongs to another component and is not counted.
  EXPECT_EQ(tweens().kill(panel), 1);
  seconds(0.2);
  EXPECT_EQ(bar->fill, 1.f);
  EXPECT_EQ(panel->alpha, 0.f);
}

}  // namespace
}  // namespace mb
