#include "combat/IkUnit.h"

#include "combat/CharacterBehaviour.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"

namespace {

// The rotation whose +z looks along `dir` with `up` kept above (as Transform::lookAt builds it).
glm::quat lookRotation(glm::vec3 dir, glm::vec3 up) {
  if (glm::dot(dir, dir) < 1e-12f) return glm::quat(1.f, 0.f, 0.f, 0.f);
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

}  // namespace

void IkUnit::Init(CharacterBehaviour& scriptParent) {
  scriptCharacter = &scriptParent;
  anim = gameObject().getComponent<mb::Animator>();
  progress = 0.f;
}

void IkUnit::SetTarget(EnemyBehaviour& target) {
  progresssTween.kill();
  currentTarget = &target;
  mb::Animator* animator = anim.get();
  mb::Transform* chest = animator ? animator->bone("chest") : nullptr;
  if (chest) quaternionStart = chest->localRotation();
  const glm::quat look =
      lookRotation(target.transform().position() - transform().position(), {0.f, 1.f, 0.f});
  // The chest's rotation is local to its parent: the look is expressed in that parent's frame,
  // which is the world's own while the soldier stands unturned.
  const mb::Transform* parent = chest ? chest->parent() : nullptr;
  quaternionToGo = parent ? glm::inverse(parent->rotation()) * look : look;
  progress = 0.f;
  progresssTween = engine().tweens().value(this, 0.f, 1.f, speedRotation, [this](float v) { progress = v; });
}

void IkUnit::OnAnimatorIK(mb::Animator& animator) {
  if (!anim || !IKActivate || !currentTarget) return;
  animator.setBoneLocalRotation("chest", glm::slerp(quaternionStart, quaternionToGo, progress));
}
