// What animators keep between frames: poses sampled from a shared clip, transitions looked up
// by name once, and their object's OnAnimatorIK listeners. Each must give what working
// everything out again would, also after the clip, the controller or the object changed.
#include <gtest/gtest.h>

#include <cstring>

#include "animator_support.h"

namespace mb::test {
namespace {

bool sameBits(const BonePose& a, const BonePose& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
         std::memcmp(&a.scale, &b.scale, sizeof a.scale) == 0;
}

BonePose restPose() { return {{0.5f, 0.25f, -1.f}, quatFromEuler({0, 30, 0}), {2.f, 2.f, 2.f}}; }

TEST(ClipSamples, RememberedSamplesAreTheSampledOnesToTheBit) {
  AnimationClip clip("walk", 1.f, true);
  clip.rotations("chest", {{0, {0, 0, 0}}, {0.3f, {10, 40, 0}}, {1, {0, 90, 5}}});
  clip.positions("hips", {{0, {0, 0, 0}}, {1, {0, 1, 0}}}, Interpolation::Linear);
  clip.scales("tail", {{0, {1, 1, 1}}, {0.5f, {2, 1, 1}}});
  // Many times, each several times over, so that the table's slots are shared and reused.
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i <= 400; ++i) {
      const float t = static_cast<float>(i) / 400.f;
      for (size_t k = 0; k < clip.tracks.size(); ++k)
        ASSERT_TRUE(sameBits(clip.sampleRemembered(k, t, restPose()),
                             AnimationClip::sample(clip.tracks[k], t, restPose())))
            << "track " << k << " at " << t;
    }
}

TEST(ClipSamples, EditedKeysAreSampledAfresh) {
  AnimationClip clip("walk", 1.f, true);
  clip.rotations("chest", {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
  const BonePose before = clip.sampleRemembered(0, 0.5f, restPose());

  struct Edit {
    const char* what;
    std::function<void(AnimationClip&)> apply;
  };
  const std::vector<Edit> edits{
      {"authoring call",
       [](AnimationClip& c) {
         c.rotations("chest", {{0, {0, 0, 0}}, {1, {0, 180, 0}}});
       }},
      {"key list replaced",
       [](AnimationClip& c) {
         std::vector<Key<glm::quat>> keys{{0, quatFromEuler({0, 0, 0})}, {1, quatFromEuler({0, 45, 0})}};
         c.tracks[0].rotation = std::move(keys);
       }},
      {"key added",
       [](AnimationClip& c) {
         c.tracks[0].rotation.push_back({2.f, quatFromEuler({0, 10, 0})});
       }},
      {"interpolation", [](AnimationClip& c) { c.tracks[0].interpolation = Interpolation::Smooth; }},
      {"position keys added",
       [](AnimationClip& c) {
         c.tracks[0].position = {{0, {0, 0, 0}}, {1, {0, 2, 0}}};
       }},
      {"track added in front",
       [](AnimationClip& c) {
         c.tracks.insert(c.tracks.begin(),
                         BoneTrack{"hips", Interpolation::Linear, {{0, {1, 1, 1}}}, {}, {}});
       }},
  };
  for (const Edit& e : edits) {
    clip.sampleRemembered(0, 0.5f, restPose());  // remembered before the edit
    e.apply(clip);
    EXPECT_TRUE(sameBits(clip.sampleRemembered(0, 0.5f, restPose()),
                         AnimationClip::sample(clip.tracks[0], 0.5f, restPose())))
        << e.what;
  }
  EXPECT_FALSE(sameBits(before, clip.sampleRemembered(0, 0.5f, restPose())));

  // A copy samples its own keys.
  AnimationClip copy = clip;
  copy.tracks[0].rotation = {{0, quatFromEuler({0, 5, 0})}};
  EXPECT_TRUE(sameBits(copy.sampleRemembered(0, 0.5f, restPose()),
                       AnimationClip::sample(copy.tracks[0], 0.5f, restPose())));
}

class AnimatorMemo : public AnimatorTest {};

TEST_F(AnimatorMemo, RigsSharingAClipPoseAsTheClipSays) {
  auto clip = turnClip();
  auto controller = singleState(clip);
  makeRig(controller);
  GameObject* firstChest = chest;
  GameObject* firstHips = hips;
  frames(7);
  // A second rig, seven frames behind, on the same clip.
  makeRig(controller);
  for (int i = 0; i < 30; ++i) {
    frames(1);
    const float behind = static_cast<float>(i + 1) / 60.f, ahead = static_cast<float>(i + 8) / 60.f;
    EXPECT_NEAR(eulerFromQuat(firstChest->transform().localRotation()).y, 90.f * ahead, 0.05f);
    EXPECT_NEAR(chestYaw(), 90.f * behind, 0.05f);
    EXPECT_NEAR(firstHips->transform().localPosition().y, ahead, 1e-4f);
    EXPECT_NEAR(hipsY(), behind, 1e-4f);
  }
  // The clip changed under both: they follow at once.
  clip->positions("hips", {{0, {0, 0, 0}}, {1, {0, -2, 0}}}, Interpolation::Linear);
  frames(1);
  EXPECT_LT(hipsY(), 0.f);
  EXPECT_LT(firstHips->transform().localPosition().y, 0.f);
}

TEST_F(AnimatorMemo, BonesHoldExactlyWhatTheClipGives) {
  // What a bone holds is the clip's sample at the animator's time as setLocalRotation would
  // store it; a bone the state's clip leaves alone holds its rest pose the same way.
  auto turn = turnClip();
  auto still = std::make_shared<AnimationClip>("still", 1.f, true);
  still->positions("hips", {{0, {0, 0.25f, 0}}, {1, {0, 0.5f, 0}}});
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "exact";
  controller->addState("turn", turn);
  controller->addState("still", still);
  makeRig(controller);
  chest->transform().setLocalRotation(quatFromEuler({3, 33, 0}));
  const BonePose chestRest{chest->transform().localPosition(), chest->transform().localRotation(),
                           chest->transform().localScale()};
  const BonePose hipsRest{};
  double time = 0.0;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    time += static_cast<double>(kFrame);
    const float t = turn->clipTime(time);
    const BonePose c = AnimationClip::sample(*turn->findTrack("chest"), t, chestRest);
    const BonePose h = AnimationClip::sample(*turn->findTrack("hips"), t, hipsRest);
    const glm::quat storedChest = glm::normalize(c.rotation);
    ASSERT_EQ(chest->transform().localRotation(), storedChest) << "frame " << i;
    ASSERT_EQ(chest->transform().localPosition(), c.position) << "frame " << i;
    ASSERT_EQ(hips->transform().localPosition(), h.position) << "frame " << i;
  }
  animator->play("still");
  time = 0.0;
  for (int i = 0; i < 10; ++i) {
    frames(1);
    time += static_cast<double>(kFrame);
    const BonePose h = AnimationClip::sample(*still->findTrack("hips"), still->clipTime(time), hipsRest);
    ASSERT_EQ(chest->transform().localRotation(), glm::normalize(chestRest.rotation)) << "frame " << i;
    ASSERT_EQ(hips->transform().localPosition(), h.position) << "frame " << i;
  }
}

TEST_F(AnimatorMemo, TransitionsFollowTheControllerAsItIsNow) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "edited";
  controller->addState("idle", turnClip("idle"));
  controller->addState("run", turnClip("run"));
  controller->addBool("Moving");
  controller->addBool("Fast");
  controller->addTransition("idle", "run", 0.f).conditions = {{"Moving", AnimatorCondition::Mode::If}};
  makeRig(controller);
  frames(1);
  animator->setBool("Moving", true);
  frames(1);
  EXPECT_EQ(animator->currentState(), "run");

  // A transition added after the animator started using the controller.
  controller->addTransition("run", "idle", 0.f).conditions = {{"Moving", AnimatorCondition::Mode::IfNot}};
  animator->setBool("Moving", false);
  frames(1);
  EXPECT_EQ(animator->currentState(), "idle");

  // A condition added to a transition the animator has already looked up.
  controller->transitions[0].conditions.push_back({"Fast", AnimatorCondition::Mode::If});
  animator->setBool("Moving", true);
  frames(2);
  EXPECT_EQ(animator->currentState(), "idle");
  animator->setBool("Fast", true);
  frames(1);
  EXPECT_EQ(animator->currentState(), "run");

  // Triggers used by a transition are consumed; any-state transitions never re-enter the
  // state playing.
  controller->addTrigger("Hit");
  controller->addAnyStateTransition("idle", 0.f).conditions = {{"Hit", AnimatorCondition::Mode::If}};
  animator->setController(controller);  // parameters are per controller: picked up again
  frames(1);
  EXPECT_EQ(animator->currentState(), "run");
  animator->setTrigger("Hit");
  frames(1);
  EXPECT_EQ(animator->currentState(), "idle");
  EXPECT_FALSE(animator->getBool("Hit"));
}

struct CountingIk : Component, AnimatorIkListener {
  int calls = 0;
  void OnAnimatorIK(Animator&) override { ++calls; }
};

TEST_F(AnimatorMemo, IkListenersFollowTheObjectsComponents) {
  makeRig(singleState(turnClip()));
  frames(2);
  auto* first = root->addComponent<CountingIk>();
  frames(2);
  EXPECT_EQ(first->calls, 2);
  auto* second = root->addComponent<CountingIk>();
  frames(1);
  EXPECT_EQ(first->calls, 3);
  EXPECT_EQ(second->calls, 1);
  scenes().destroy(first);  // freed at the end of this frame
  frames(2);
  EXPECT_EQ(second->calls, 3);
  EXPECT_EQ(root->getComponents<CountingIk>().size(), 1u);
  second->setEnabled(false);
  frames(1);
  EXPECT_EQ(second->calls, 3);
  second->setEnabled(true);
  frames(1);
  EXPECT_EQ(second->calls, 4);
}

}  // namespace
}  // namespace mb::test
