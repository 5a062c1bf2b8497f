// Animation events: once per play at their time, whatever the frame steps, once per loop.
#include <gtest/gtest.h>

#include "animator_support.h"

namespace mb::test {
namespace {

class AnimationEvents : public AnimatorTest {};

TEST_F(AnimationEvents, FireOncePerPlayWhenTheirTimeIsCrossed) {
  struct Case {
    const char* what;
    bool loop;
    float length;
    float dt;
    float speed;
    int frames;
    int expected;
  };
  // The product of dt, speed and frames is the clip time played. The jumping one-shot covers 0.6 s
  // in two steps and passes its event at 0.5 s, while 29 small steps end at 0.48 s, just short. At
  // double speed 120 frames play 4 s, so four beats.
  const Case cases[] = {
      {"one-shot, small steps", false, 1.f, 1.f / 60.f, 1.f, 120, 1},
      {"one-shot, a step jumps past the event", false, 1.f, 0.3f, 1.f, 2, 1},
      {"one-shot, before the event", false, 1.f, 1.f / 60.f, 1.f, 29, 0},
      {"loop, once per loop", true, 1.f, 1.f / 60.f, 1.f, 181, 3},
      {"loop, one step crosses several loops", true, 0.2f, 0.3f, 4.f, 1, 6},  // 1.2 s of 0.2 s loops
      {"loop, double speed", true, 1.f, 1.f / 60.f, 2.f, 120, 4},
      {"frozen", true, 1.f, 1.f / 60.f, 0.f, 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeRig(singleState(turnClip("turn", c.loop, c.length)));
    animator->setSpeed(c.speed);
    frames(c.frames, c.dt);
    EXPECT_EQ(recorder->count("Beat"), c.expected);
    // Each case builds its own rig; the extra frame lets the old one go before the next is made.
    scenes().destroy(root);
    frames(1);
  }
}

TEST_F(AnimationEvents, ArriveInTheFrameThatReachesTheirTime) {
  makeRig(singleState(turnClip("turn", false)));
  frames(120);
  ASSERT_EQ(recorder->fired.size(), 1u);
  EXPECT_GE(recorder->fired[0].clipSeconds, 0.5f);
  // The step that crosses 0.5 s can overshoot by less than one frame, hence the upper bound.
  EXPECT_LT(recorder->fired[0].clipSeconds, 0.5f + 1.f / 60.f);
}

TEST_F(AnimationEvents, PlayingAgainFiresAgainAndEventsAtTheStartFireOnTheFirstStep) {
  auto clip = turnClip("turn", false);
  clip->event("Start", 0.f);
  clip->event("End", 1.f);
  makeRig(singleState(clip));
  // 90 frames are 1.5 s, enough to finish the 1 s clip and reach the event at its very end.
  frames(90);
  EXPECT_EQ(recorder->count("Start"), 1);
  EXPECT_EQ(recorder->count("Beat"), 1);
  EXPECT_EQ(recorder->count("End"), 1);
  ASSERT_TRUE(animator->play("only"));
  frames(90);
  EXPECT_EQ(recorder->count("Start"), 2);
  EXPECT_EQ(recorder->count("Beat"), 2);
  EXPECT_EQ(recorder->count("End"), 2);
  frames(60);  // a finished one-shot stays quiet
  EXPECT_EQ(recorder->count("End"), 2);
}

TEST_F(AnimationEvents, AnEventAtTheLengthOfALoopFiresAsEachLoopEnds) {
  auto clip = turnClip("turn", true, 0.5f);
  clip->event("LoopEnd", 0.5f);
  makeRig(singleState(clip));
  // The second count brings the total to 91 frames, past the loop ends at 0.5, 1.0 and 1.5 s.
  frames(29);  // 0.48 s
  EXPECT_EQ(recorder->count("LoopEnd"), 0);
  frames(62);  // 1.52 s
  EXPECT_EQ(recorder->count("LoopEnd"), 3);
}

TEST_F(AnimationEvents, SkipDisabledAnimatorsAndDisabledListeners) {
  makeRig(singleState(turnClip()));
  animator->setEnabled(false);
  frames(60);
  EXPECT_EQ(recorder->count("Beat"), 0);
  EXPECT_EQ(animator->normalizedTime(), 0.f);
  animator->setEnabled(true);
  // The animator keeps playing while its listener is off, so one beat passes unheard. It is
  // dropped, not saved up: the next 60 frames bring the count to 1, not 2.
  recorder->setEnabled(false);
  frames(60);
  EXPECT_EQ(recorder->count("Beat"), 0);
  recorder->setEnabled(true);
  frames(60);
  EXPECT_EQ(recorder->count("Beat"), 1);
}

TEST_F(AnimationEvents, FollowScaledGameTime) {
  makeRig(singleState(turnClip()));
  engine.time().setTimeScale(0.f);
  frames(60);
  EXPECT_EQ(recorder->count("Beat"), 0);
  // 16 frames at double time pass the event at 0.5 s, which they would not reach at normal time.
  engine.time().setTimeScale(2.f);
  frames(16);  // 0.53 s of game time
  EXPECT_EQ(recorder->count("Beat"), 1);
}

TEST_F(AnimationEvents, AHandlerMayDestroyTheObjectOrPlayAnotherState) {
  auto controller = singleState(turnClip("turn", true, 0.2f));
  makeRig(controller);
  int plays = 0;
  // Both calls are made from inside the event's delivery, so the animator has to survive its
  // state, or its whole object, changing under it. The count staying at 3 shows that nothing fires
  // after the destroy.
  recorder->onEvent = [&](std::string_view) {
    if (++plays < 3) animator->play("only");
    else scenes().destroy(root);
  };
  frames(60);
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(scenes().find("unit"), nullptr);
}

}  // namespace
}  // namespace mb::test
