#include "combat/IKRailgun.h"

#include <cmath>

#include "combat/Unit.h"
#include "platform/engine.h"

namespace {

// The chest's local turn that faces `point`, about the vertical of the hips (the chest turns,
// never tilts: the beam runs level over the ground).
glm::quat facing(const mb::Transform& chest, glm::vec3 point, glm::quat fallback) {
  const mb::Transform* hips = chest.parent();
  if (!hips) return fallback;
  const glm::vec3 local = hips->inverseTransformPoint(point);
  if (local.x * local.x + local.z * local.z < 1e-6f) return fallback;
  return glm::angleAxis(std::atan2(local.x, local.z), glm::vec3(0.f, 1.f, 0.f));
}

}  // namespace

void IKRailgun::Init(Unit& scriptParent) {
  scriptCharacter = &scriptParent;
  anim = gameObject().getComponent<mb::Animator>();
  mb::Transform* chest = anim ? anim->bone("chest") : nullptr;
  quaternionStart = chest ? chest->localRotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
  // Straight ahead along the rig's own forward.
  quaternionToGo = glm::quat(1.f, 0.f, 0.f, 0.f);
  progress = 0.f;
}

void IKRailgun::SetTarget(glm::vec3 point) {
  progresssTween.kill();
  currentTarget = point;
  mb::Transform* chest = anim ? anim->bone("chest") : nullptr;
  if (!chest) return;
  quaternionStart = chest->localRotation();
  quaternionToGo = facing(*chest, point, quaternionToGo);
  progress = 0.f;
  progresssTween = engine().tweens().to<float>(
      this, [this] { return progress; }, [this](float p) { progress = p; }, 1.f, speedRotate);
}

void IKRailgun::OnAnimatorIK(mb::Animator& animator) {
  if (!anim || !IKActivate) return;
  animator.setBoneLocalRotation("chest", glm::slerp(quaternionStart, quaternionToGo, progress));
}
