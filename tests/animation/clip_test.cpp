// Sampling clips: keys, interpolation, loop wrap and rest-pose fallbacks.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation.h"

namespace mb {
namespace {

// Checks AnimationClip without an engine or a scene: clips are built in code and asked for poses
// or clip times at chosen play times. The position and rest-pose tests share one small three-key
// clip; the others build their own. Rotations are compared by the angle between them, so q and -q,
// which turn a bone the same way, count as equal.
float angleBetween(const glm::quat& a, const glm::quat& b) {
  // The dot product is the cosine of half the angle, hence the doubling. Rounding can push it just
  // above 1, where acos would return NaN, so it is capped first.
  return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

AnimationClip slide(bool loop, Interpolation interpolation) {
  AnimationClip c("slide", 2.f, loop);
  // Must stay a reference: keys written to a copy would never reach the clip.
  auto& t = c.track("hips");
  t.interpolation = interpolation;
  t.position = {{0.f, {0, 0, 0}}, {1.f, {10, 0, 0}}, {2.f, {0, 0, 0}}};
  return c;
}

TEST(AnimationClip, SamplesPositionsAtTimes) {
  struct Case {
    bool loop;
    Interpolation interpolation;
    double playTime;
    float expectedX;
  };
  // At 7.0 three whole lengths of 2 s come off and leave 1.0, the middle key. Smoothstep is 3t² -
  // 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625; at 0.5 it agrees with linear, so the quarter
  // points tell the two apart.
  const Case cases[] = {
      {true, Interpolation::Linear, 0.0, 0.f},
      {true, Interpolation::Linear, 0.25, 2.5f},
      {true, Interpolation::Linear, 1.0, 10.f},
      {true, Interpolation::Linear, 1.5, 5.f},
      {true, Interpolation::Linear, 2.25, 2.5f},  // wrapped into the second loop
      {true, Interpolation::Linear, 7.0, 10.f},   // third loop, at the middle key
      {false, Interpolation::Linear, 2.25, 0.f},  // one-shot: holds the last key
      {false, Interpolation::Linear, -1.0, 0.f},
      {true, Interpolation::Smooth, 0.25, 10.f * 0.15625f},  // smoothstep(0.25)
      {true, Interpolation::Smooth, 0.5, 5.f},
      {true, Interpolation::Smooth, 0.75, 10.f * 0.84375f},
  };
  for (const Case& c : cases) {
    const AnimationClip clip = slide(c.loop, c.interpolation);
    EXPECT_NEAR(clip.sample("hips", c.playTime).position.x, c.expectedX, 1e-4f)
        << "loop " << c.loop << " smooth " << (c.interpolation == Interpolation::Smooth) << " at " << c.playTime;
  }
}

TEST(AnimationClip, ChannelsWithoutKeysAndBonesWithoutTracksKeepTheRestPose) {
  const AnimationClip clip = slide(true, Interpolation::Linear);
  BonePose rest;
  rest.position = {1, 2, 3};
  rest.rotation = quatFromEuler({0, 30, 0});
  rest.scale = glm::vec3(2.f);
  const BonePose hips = clip.sample("hips", 0.5, rest);
  EXPECT_NEAR(hips.position.x, 5.f, 1e-4f);  // keyed
  // The tolerance is wide because acos is steep near 1: a dot product one float step short already
  // reads as about 0.04 degrees.
  EXPECT_NEAR(angleBetween(hips.rotation, rest.rotation), 0.f, 0.1f);
  EXPECT_EQ(hips.scale, rest.scale);
  const BonePose head = clip.sample("head", 0.5, rest);
  EXPECT_EQ(head.position, rest.position);
}

TEST(AnimationClip, RotationsTakeTheShortestArcAndWholeTurnsKeepTurning) {
  AnimationClip wheel("wheel", 0.6f, true);
  // Keys 120 degrees apart keep each step below a half turn. With only 0 and 360 both ends would
  // be the same orientation and the shortest arc would not turn at all.
  wheel.rotations("wheel", {{0, {0, 0, 0}}, {0.2f, {120, 0, 0}}, {0.4f, {240, 0, 0}}, {0.6f, {360, 0, 0}}},
                  Interpolation::Linear);
  struct Case {
    double t;
    float degrees;  // about +x
  };
  for (const Case& c : {Case{0.1, 60.f}, Case{0.3, 180.f}, Case{0.5, 300.f}, Case{0.7, 60.f}}) {
    const glm::quat q = wheel.sample("wheel", c.t).rotation;
    EXPECT_LT(angleBetween(q, glm::angleAxis(glm::radians(c.degrees), glm::vec3(1, 0, 0))), 0.05f) << c.t;
  }
}

TEST(AnimationClip, ClipTimeWrapsLoopsAndClampsOneShots) {
  AnimationClip loop("l", 0.5f, true), once("o", 0.5f, false), broken("b", 0.f, true);
  EXPECT_NEAR(loop.clipTime(1.2), 0.2f, 1e-5f);
  EXPECT_NEAR(once.clipTime(1.2), 0.5f, 1e-6f);
  EXPECT_NEAR(broken.clipTime(2.5), 0.5f, 1e-5f);  // a zero length counts as one second
  EXPECT_EQ(loop.clipTime(std::numeric_limits<double>::quiet_NaN()), 0.f);
}

}  // namespace
}  // namespace mb
