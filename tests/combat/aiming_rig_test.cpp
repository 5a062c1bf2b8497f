// The aiming rig of a soldier built as the game builds it: the chest turns from its pose to
// the target over the rig's turning time, after the animation has posed the body.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "combat/IkUnit.h"
#include "combat/Unit_1.h"
#include "combat_fixture.h"
#include "platform/animation.h"

namespace combattest {
namespace {

TEST_F(CombatTest, TheAimingRigTurnsTheChestFromWhereItWasToTheTargetInItsTime) {
  UnitData d;
  d.unitEnum = UnitEnum::Rifle;
  d.powerShootBack = 0.f;
  auto* unit = BuildUnit(scenes(), d)->getComponent<Unit_1>();
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->scriptIK.size(), 1u);
  IkUnit* ik = unit->scriptIK[0].get();
  mb::Animator* animator = unit->anim[0].get();
  frames(1);
  EXPECT_EQ(ik->scriptCharacter.get(), unit);
  EXPECT_EQ(ik->anim.get(), animator);
  EXPECT_FLOAT_EQ(ik->speedRotation, 0.1f);
  EnemyBehaviour* enemy = Enemy({4.f, 0.f, 4.f}, 3.f);
  mb::Transform* chest = animator->bone("chest");
  ASSERT_NE(chest, nullptr);
  // Not active yet: the animation alone poses the chest.
  ik->SetTarget(*enemy);
  frames(10);
  const auto yawOf = [](glm::quat q) {
    const glm::vec3 f = q * glm::vec3(0.f, 0.f, 1.f);
    return glm::degrees(std::atan2(f.x, f.z));
  };
  EXPECT_NEAR(yawOf(chest->localRotation()), 0.f, 5.f);
  unit->ReadyToFight();
  ik->SetTarget(*enemy);
  EXPECT_EQ(ik->currentTarget.get(), enemy);
  EXPECT_FLOAT_EQ(ik->progress, 0.f);
  frames(2);
  const float partway = yawOf(chest->localRotation());
  EXPECT_GT(partway, 5.f);
  EXPECT_LT(partway, 44.f);
  frames(6);
  EXPECT_FLOAT_EQ(ik->progress, 1.f);
  EXPECT_NEAR(yawOf(chest->localRotation()), 45.f, 0.5f);
  // A new target turns from the present pose, not from straight ahead.
  EnemyBehaviour* left = Enemy({-4.f, 0.f, 4.f}, 2.f);
  ik->SetTarget(*left);
  EXPECT_NEAR(yawOf(ik->quaternionStart), 45.f, 0.5f);
  frames(8);
  EXPECT_NEAR(yawOf(chest->localRotation()), -45.f, 0.5f);
}

}  // namespace
}  // namespace combattest
