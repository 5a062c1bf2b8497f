// A figure that only runs starts running when the scene starts, not before.
#include <gtest/gtest.h>

#include "enemies/EnemyRecord.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemyModel.h"
#include "platform/rig.h"
#include "support/engine_fixture.h"

namespace {

// No registry or coins here, only the engine.
class EnemyRecordTest : public mb::test::EngineTest {};

TEST_F(EnemyRecordTest, SetsRunWhenTheSceneStarts) {
  mb::GameObject* figure = mb::buildAnimatedRig(scenes(), *EnemyRig::rig(1.f), EnemyModel::materials(),
                                                EnemyRig::fightController(), nullptr);
  mb::Animator* animator = figure->getComponent<mb::Animator>();
  ASSERT_NE(animator, nullptr);
  EnemyRecord* record = scenes().create("Runner")->addComponent<EnemyRecord>();
  // Set after the component is added but before a frame runs, so it is there when the scene starts
  // and the component first needs it.
  record->anim = animator;
  EXPECT_FALSE(animator->getBool("Run"));
  frames(2);
  EXPECT_TRUE(animator->getBool("Run"));
}

// The anim field is left unset; the start must pass over it without logging an error.
TEST_F(EnemyRecordTest, WithoutAnAnimatorItDoesNothing) {
  scenes().create("Runner")->addComponent<EnemyRecord>();
  frames(2);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, ""), 0);
}

}  // namespace
