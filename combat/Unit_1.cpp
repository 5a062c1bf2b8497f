#include "combat/Unit_1.h"

#include "combat/CombatEffects.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"

void Unit_1::Shoot() {
  Unit::Shoot();
  EnemyBehaviour* target = current_Target.get();
  if (!target) return;
  const glm::vec3 at =
      current_Transform_Target ? current_Transform_Target->position() : target->transform().position();
  BuildParticles(engine().scenes(), CombatEffects::HitFlash())
      ->transform()
      .setPosition(at + glm::vec3(0.f, 0.6f, 0.f));
  target->GetHit(*this);
}
