/*
 * Keeps a grenade in the hand and throws it in two stages: Shoot records where the target stands
 * and triggers the animation, then ActionAnimation releases the grenade. Each release schedules
 * CreateProjectile to refill the hand.
 */
#include "combat/Unit_Thrower.h"

#include "combat/ProjectileScript.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"

void Unit_Thrower::Init() {
  Unit::Init();
  CreateProjectile();
}

void Unit_Thrower::CreateProjectile() {
  if (!projectile.valid()) return;
  for (const mb::Ref<mb::Transform>& muzzle : pivotShoot) {
    if (!muzzle) continue;
    mb::GameObject* held = projectile.instantiate(engine().scenes(), muzzle->position(), muzzle->rotation());
    if (!held) continue;
    held->transform().setParent(muzzle.get(), true);
    held->transform().setLocalPosition(muzzle->localPosition());
    currentPropjectile = held;
  }
}

void Unit_Thrower::Shoot() {
  Unit::Shoot();
  // With no target left, the previous posTarget stays in use.
  if (EnemyBehaviour* target = current_Target.get()) posTarget = target->transform().position();
  for (const mb::Ref<mb::Animator>& a : anim)
    if (a) a->setTrigger("Throw");
}

void Unit_Thrower::ActionAnimation() { ThrowProjectile(); }

void Unit_Thrower::ThrowProjectile() {
  mb::GameObject* held = currentPropjectile.get();
  if (!held) return;
  ProjectileScript* script = held->getComponent<ProjectileScript>();
  if (script) {
    glm::vec3 back = transform().position() - posTarget;
    back = glm::dot(back, back) > 1e-12f ? glm::normalize(back) : glm::vec3(0.f);
    // From the origin at a target 10 ahead, the aim point is 7 ahead.
    script->Throw(posTarget + kShortOfTarget * back, *this);
  }
  // The hand is now empty, so another release before the refill throws nothing.
  currentPropjectile.reset();
  Invoke("CreateProjectile", kRefillSeconds, [this] { CreateProjectile(); });
}
