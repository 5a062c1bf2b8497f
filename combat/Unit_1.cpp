/*
 * Runs the shared shot first, then damages the current target within the same call.
 */
#include "combat/Unit_1.h"

#include "combat/CombatEffects.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"

void Unit_1::Shoot() {
  Unit::Shoot();
  HitTarget(*this);
}

void Unit_1::HitTarget(Unit& unit) {
  EnemyBehaviour* target = unit.current_Target.get();
  if (!target) return;
  // Read before GetHit, since the hit may kill the enemy the flash is placed on.
  const glm::vec3 at = unit.current_Transform_Target ? unit.current_Transform_Target->position()
                                                     : target->transform().position();
  BuildParticles(unit.engine().scenes(), CombatEffects::HitFlash())
      ->transform()
      .setPosition(at + glm::vec3(0.f, 0.6f, 0.f));
  target->GetHit(unit);
}
