// Controller states: parameters and transitions, playback, speed, swapping controllers.
#include <gtest/gtest.h>

#include "animator_support.h"

namespace mb::test {
namespace {

using Mode = AnimatorCondition::Mode;

// idle <-> run on bool "Moving"; any state -> throw on trigger "Throw"; throw -> idle at its end;
// float "Lean" over 0.5 sends idle to lean.
std::shared_ptr<AnimatorController> soldierLike() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "soldier-like";
  auto still = std::make_shared<AnimationClip>("still", 1.f, true);
  // Holds the chest at yaw 0, so fades out of idle start from a known angle.
  still->rotations("chest", {{0, {0, 0, 0}}});
  // No defaultState is set here, and the tests rely on the first state added being the one that
  // starts.
  c->addState("idle", still);
  c->addState("run", turnClip("run"));
  c->addState("throw", turnClip("throw", false, 0.5f));
  c->addState("lean", turnClip("lean"));
  c->addBool("Moving");
  c->addTrigger("Throw");
  c->addFloat("Lean");
  // The order of these calls matters: this transition takes slot 0, and the cross-fade test edits
  // idle to run as transitions[1].
  c->addAnyStateTransition("throw", 0.f).conditions = {{"Throw", Mode::If}};
  c->addTransition("idle", "run", 0.f).conditions = {{"Moving", Mode::If}};
  c->addTransition("run", "idle", 0.f).conditions = {{"Moving", Mode::IfNot}};
  c->addTransition("throw", "idle", 0.f).hasExitTime = true;
  c->addTransition("idle", "lean", 0.f).conditions = {{"Lean", Mode::Greater, 0.5f}};
  return c;
}

class AnimatorStates : public AnimatorTest {};

TEST_F(AnimatorStates, BoolsMoveBetweenStates) {
  makeRig(soldierLike());
  EXPECT_EQ(animator->currentState(), "idle");
  animator->setBool("Moving", true);
  // A transition of zero duration is complete within the frame that sees its condition.
  frames(1);
  EXPECT_EQ(animator->currentState(), "run");
  frames(10);
  EXPECT_EQ(animator->currentState(), "run");
  animator->setBool("Moving", false);
  frames(1);
  EXPECT_EQ(animator->currentState(), "idle");
}

TEST_F(AnimatorStates, ATriggerIsConsumedByOneTransition) {
  makeRig(soldierLike());
  animator->setTrigger("Throw");
  frames(1);
  EXPECT_EQ(animator->currentState(), "throw");
  EXPECT_FALSE(animator->getBool("Throw"));
  frames(40);  // past the 0.5 s throw
  EXPECT_EQ(animator->currentState(), "idle");
  // A trigger left set would send idle back to throw through the any-state transition; this wait
  // and the single beat rule that out.
  frames(40);
  EXPECT_EQ(animator->currentState(), "idle");
  EXPECT_EQ(recorder->count("Beat"), 1);
  // A reset trigger never fires.
  animator->setTrigger("Throw");
  // Both calls come before a frame runs, so no transition gets to see the trigger set.
  animator->resetTrigger("Throw");
  frames(5);
  EXPECT_EQ(animator->currentState(), "idle");
}

TEST_F(AnimatorStates, FloatsCompareWithThresholds) {
  makeRig(soldierLike());
  // The threshold is 0.5, so 0.4 must stay in idle and 0.6 must leave it.
  animator->setFloat("Lean", 0.4f);
  frames(2);
  EXPECT_EQ(animator->currentState(), "idle");
  animator->setFloat("Lean", 0.6f);
  frames(1);
  EXPECT_EQ(animator->currentState(), "lean");
  EXPECT_FLOAT_EQ(animator->getFloat("Lean"), 0.6f);
}

TEST_F(AnimatorStates, SpeedZeroFreezesAndTwoDoubles) {
  makeRig(singleState(turnClip()));
  // The clip turns the chest 90 degrees and lifts the hips by 1 over its one second, so a quarter
  // of it gives 22.5 degrees.
  frames(15);  // 0.25 s
  EXPECT_NEAR(chestYaw(), 22.5f, 0.2f);
  animator->setSpeed(0.f);
  frames(30);
  EXPECT_NEAR(chestYaw(), 22.5f, 0.2f);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-3f);
  animator->setSpeed(2.f);
  // 15 frames at speed 2 add 0.5 s to the 0.25 s held through the freeze: 0.75 of the clip, or
  // 67.5 degrees.
  frames(15);  // 0.5 s more of clip time
  EXPECT_NEAR(chestYaw(), 67.5f, 0.2f);
  EXPECT_NEAR(hipsY(), 0.75f, 1e-3f);
  EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-3f);
  animator->setSpeed(-1.f);  // refused
  // A refused speed leaves the previous one in force.
  EXPECT_EQ(animator->speed(), 2.f);
  EXPECT_EQ(logs.count(LogLevel::Warning, "speed -1 refused"), 1);
}

TEST_F(AnimatorStates, NormalizedTimeCountsLoops) {
  makeRig(singleState(turnClip("turn", true, 0.5f)));
  frames(75);  // 1.25 s
  // 1.25 s over a 0.5 s loop is 2.5: two loops done and half of the third. The play count includes
  // the loop in progress, hence 3.
  EXPECT_NEAR(animator->normalizedTime(), 2.5f, 1e-3f);
  EXPECT_EQ(animator->playCount(), 3);
  EXPECT_NEAR(chestYaw(), 45.f, 0.2f);  // halfway through the third loop
}

TEST_F(AnimatorStates, CrossFadeBlendsFromThePoseItLeaves) {
  auto c = soldierLike();
  c->transitions[1].duration = 0.5f;  // idle -> run
  makeRig(c);
  frames(1);
  animator->setBool("Moving", true);
  // Run's clock starts with the fade, so 0.25 s in, the chest is halfway between idle's 0 and
  // run's 22.5 degrees, at 11.25.
  frames(15);  // half of the fade; run's own clip is at 0.25 s (22.5 degrees)
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_EQ(animator->currentState(), "run");
  EXPECT_NEAR(chestYaw(), 0.5f * 22.5f, 0.5f);
  // Run is now 0.75 s in and the 0.5 s fade is over, so the angle is run's alone.
  frames(30);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(chestYaw(), 67.5f, 0.5f);
  // Asked for directly: from 67.5 degrees into lean, which starts at 0.
  ASSERT_TRUE(animator->crossFade("lean", 0.25f));
  frames(6);  // 0.1 s: 40% of the fade, lean at 9 degrees
  // The pose being left counts as a fixed 67.5 degrees: 40.5 from it plus 3.6 from lean make 44.1.
  EXPECT_NEAR(chestYaw(), 0.6f * 67.5f + 0.4f * 9.f, 0.5f);
  frames(30);
  // Lean has played 36 frames in all at 9 degrees per 6 frames, which is 54 degrees.
  EXPECT_NEAR(chestYaw(), 9.f * 36.f / 6.f, 0.5f);
}

TEST_F(AnimatorStates, PlayJumpsToAStateAndRefusesUnknownOnes) {
  makeRig(soldierLike());
  frames(5);
  EXPECT_TRUE(animator->play("lean"));
  EXPECT_EQ(animator->currentState(), "lean");
  // The time is back at zero straight after play, before any frame has run.
  EXPECT_EQ(animator->normalizedTime(), 0.f);
  EXPECT_FALSE(animator->play("fly"));
  EXPECT_EQ(animator->currentState(), "lean");
  EXPECT_EQ(logs.count(LogLevel::Warning, "no state 'fly'"), 1);
}

TEST_F(AnimatorStates, UnknownParametersAreLoggedOnceAndIgnored) {
  makeRig(soldierLike());
  for (int i = 0; i < 3; ++i) animator->setBool("Flying", true);
  // Parameters are matched by type as well as name, so this is refused like an unknown one. Had it
  // set the bool, the last check would find run instead of idle.
  animator->setFloat("Moving", 2.f);  // a bool, not a float
  EXPECT_FALSE(animator->getBool("Flying"));
  EXPECT_EQ(logs.count(LogLevel::Warning, "'Flying' is not a parameter"), 1);
  EXPECT_EQ(logs.count(LogLevel::Warning, "'Moving' is not a parameter"), 1);
  // A wave shares its controller: a second animator's same mistake adds no line.
  GameObject* other = scenes().create("other");
  other->addComponent<Animator>()->setController(animator->controller());
  other->getComponent<Animator>()->setBool("Flying", true);
  EXPECT_EQ(logs.count(LogLevel::Warning, "'Flying' is not a parameter"), 1);
  frames(1);
  EXPECT_EQ(animator->currentState(), "idle");
}

TEST_F(AnimatorStates, SwappingTheControllerStartsItsDefaultStateAndKeepsSharedParameters) {
  makeRig(soldierLike());
  animator->setBool("Moving", true);
  frames(30);
  EXPECT_EQ(animator->currentState(), "run");

  auto other = std::make_shared<AnimatorController>();
  other->name = "other";
  auto spin = std::make_shared<AnimationClip>("spin", 1.f, true);
  // The middle key settles the direction of the half turn; from 0 straight to 180 degrees both
  // ways round are equally short.
  spin->rotations("hips", {{0, {0, 0, 0}}, {0.5f, {0, 90, 0}}, {1, {0, 180, 0}}}, Interpolation::Linear);
  other->addState("walk", turnClip("walk"));
  other->addState("spin", spin);
  // Spin was added second, so without this line walk would be the first state.
  other->defaultState = "spin";
  other->addBool("Moving");
  // This also tests the kept value: had Moving fallen back to false in the swap, spin would leave
  // for walk during the 30 frames below.
  other->addTransition("spin", "walk", 0.f).conditions = {{"Moving", Mode::IfNot}};
  animator->setController(other);
  EXPECT_EQ(animator->currentState(), "spin");
  EXPECT_TRUE(animator->getBool("Moving"));  // kept across the swap
  frames(30);
  EXPECT_EQ(animator->currentState(), "spin");
  EXPECT_NEAR(eulerFromQuat(hips->transform().localRotation()).y, 90.f, 0.5f);
  EXPECT_NEAR(hipsY(), 0.f, 1e-6f);  // no position keys in spin: back at rest
  animator->setBool("Moving", false);
  frames(1);
  EXPECT_EQ(animator->currentState(), "walk");

  animator->setController(nullptr);
  frames(3);  // no controller: nothing moves, nothing breaks
  // Without a controller the current state reads as an empty name.
  EXPECT_EQ(animator->currentState(), "");
}

TEST_F(AnimatorStates, AClipBoneTheRigLacksIsLoggedOnceAndSkipped) {
  auto clip = turnClip("turn-with-tail");
  clip->rotations("tail", {{0, {0, 0, 0}}, {1, {0, 0, 45}}});
  makeRig(singleState(clip));
  // The missing bone must not stop the others: the chest still reaches 45 degrees at 0.5 s, and 30
  // frames of skipping the tail log a single warning.
  frames(30);
  EXPECT_NEAR(chestYaw(), 45.f, 0.5f);
  EXPECT_EQ(logs.count(LogLevel::Warning, "bone 'tail'"), 1);
}

}  // namespace
}  // namespace mb::test
