#include "combat/IkUnit.h"
#include "combat/CharacterBehaviour.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

void IkUnit::OnAnimatorIK(mb::Animator& animator) {
  if (!IKActivate || !target) return;
  mb::Transform* chest = animator.bone("chest");
  mb::Transform* hips = chest ? chest->parent() : nullptr;
  if (!chest || !hips) return;
  // The target in the hips' frame; only the bearing matters (the chest turns, never tilts).
  const glm::vec3 local = hips->inverseTransformPoint(target->position());
  if (local.x * local.x + local.z * local.z < 1e-6f) return;
  const float yaw = std::atan2(local.x, local.z);
  animator.setBoneLocalRotation("chest", glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)));
}
