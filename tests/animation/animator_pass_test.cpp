// The frame pass: evaluation after LateUpdate, then the chest pass; bones and objects that
// disappear while animated.
#include <gtest/gtest.h>

#include "animator_support.h"

namespace mb::test {
namespace {

// Aims the chest: a fixed turn about +y, whatever the clip did.
struct ChestAim : Component, AnimatorIkListener {
  glm::quat aim = quatFromEuler({0, -60, 0});
  float seenYaw = -1.f;  // the chest as evaluated, read before overriding
  int calls = 0;
  void OnAnimatorIK(Animator& animator) override {
    ++calls;
    Transform* chest = animator.bone("chest");
    if (chest) seenYaw = eulerFromQuat(chest->localRotation()).y;
    EXPECT_EQ(animator.setBoneLocalRotation("chest", aim), chest != nullptr);
    EXPECT_FALSE(animator.setBoneLocalRotation("tail", aim));
  }
};

// Tries to pose the chest in LateUpdate, which the evaluation after it overrides.
struct LatePoser : Component {
  void LateUpdate() override { transform().find("hips/chest")->setLocalRotation(quatFromEuler({0, 10, 0})); }
};

float angle(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

class AnimatorPass : public AnimatorTest {};

TEST_F(AnimatorPass, TheChestPassOverridesTheClipAfterEvaluation) {
  makeRig(singleState(turnClip()));
  auto* aim = root->addComponent<ChestAim>();
  for (int i = 1; i <= 40; ++i) {
    frames(1);
    // The clip's chest was in place when the pass ran; the aim is what stays.
    EXPECT_NEAR(aim->seenYaw, 90.f * std::fmod(static_cast<float>(i) / 60.f, 1.f), 0.2f);
    EXPECT_LT(angle(chest->transform().localRotation(), aim->aim), 0.05f);
  }
  EXPECT_EQ(aim->calls, 40);
  EXPECT_NEAR(hipsY(), 40.f / 60.f, 1e-3f);  // other bones keep the clip
  aim->setEnabled(false);
  frames(1);
  EXPECT_NEAR(chestYaw(), 90.f * 41.f / 60.f, 0.2f);
}

TEST_F(AnimatorPass, EvaluationRunsAfterLateUpdate) {
  makeRig(singleState(turnClip()));
  root->addComponent<LatePoser>();
  frames(30);
  EXPECT_NEAR(chestYaw(), 45.f, 0.2f);
}

TEST_F(AnimatorPass, NoPassForADisabledAnimatorOrAnInactiveObject) {
  makeRig(singleState(turnClip()));
  auto* aim = root->addComponent<ChestAim>();
  animator->setEnabled(false);
  frames(3);
  EXPECT_EQ(aim->calls, 0);
  animator->setEnabled(true);
  root->setActive(false);
  frames(3);
  EXPECT_EQ(aim->calls, 0);
  root->setActive(true);
  frames(3);
  EXPECT_EQ(aim->calls, 3);
}

TEST_F(AnimatorPass, DestroyedBonesAndObjectsAreSkipped) {
  makeRig(singleState(turnClip()));
  root->addComponent<ChestAim>();
  frames(10);
  scenes().destroy(chest);
  frames(10);  // the chest is gone: the pass's setBoneLocalRotation answers false
  EXPECT_EQ(animator->bone("chest"), nullptr);
  EXPECT_NEAR(hipsY(), 20.f / 60.f, 1e-3f);
  scenes().destroy(hips);
  frames(10);
  scenes().destroy(root);
  frames(2);
  EXPECT_EQ(scenes().find("unit"), nullptr);
  // A second engine's animators run on their own pass.
  {
    Engine second;
    GameObject* go = second.scenes().create("unit");
    GameObject* b = second.scenes().create("chest", &go->transform());
    go->addComponent<Animator>()->setController(singleState(turnClip()));
    for (int i = 0; i < 30; ++i) second.frame(1.f / 60.f);
    EXPECT_NEAR(eulerFromQuat(b->transform().localRotation()).y, 45.f, 0.2f);
  }
  frames(2);
}

TEST_F(AnimatorPass, RebindFindsRebuiltParts) {
  makeRig(singleState(turnClip()));
  frames(10);
  scenes().destroy(chest);
  frames(1);
  chest = scenes().create("chest", &hips->transform());
  animator->rebind();
  frames(20);
  EXPECT_NEAR(chestYaw(), 90.f * 31.f / 60.f, 0.2f);
}

}  // namespace
}  // namespace mb::test
