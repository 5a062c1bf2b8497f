/*
 * Spawns one projectile per live muzzle and flies it by tween to a point fixed at the moment of
 * firing, so later moves of the target do not bend its path. The explosion comes from the tween's
 * completion.
 */
#include "combat/Unit_Projectile.h"

#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"

void Unit_Projectile::Shoot() {
  Unit::Shoot();
  EnemyBehaviour* target = current_Target.get();
  if (!target || !projectile.valid()) return;
  mb::SceneManager& scenes = engine().scenes();
  const mb::Transform& aim = target->transform();
  // One unit ahead of the enemy on its way, half a unit up.
  const glm::vec3 end = aim.position() + glm::vec3(0.f, 0.5f, 0.f) + aim.forward();
  const float distance = glm::length(aim.position() - transform().position());
  // Shooter and projectile are held as refs and looked up again on landing, as either may be gone
  // by then.
  mb::Ref<Unit> self(this);
  for (const mb::Ref<mb::Transform>& muzzle : pivotShoot) {
    if (!muzzle) continue;
    mb::GameObject* shot = projectile.instantiate(scenes, muzzle->position(), muzzle->rotation());
    if (!shot) continue;
    mb::Transform& t = shot->transform();
    // Aims at the muzzle's own height, so the projectile starts level.
    t.lookAt({aim.position().x, t.position().y, aim.position().z});
    ProjectileScript* script = shot->getComponent<ProjectileScript>();
    if (script) script->thrower_Script = this;
    if (auto* trail = shot->getComponent<mb::TrailRenderer>()) trail->emitting = true;
    mb::Ref<ProjectileScript> flying(script);
    // speed1Unit is time per unit of distance: 0.05 over 10 units flies for 0.5 s.
    engine().tweens().move(t, end, script ? script->speed1Unit * distance : 0.f).onComplete([flying, self] {
      if (ProjectileScript* p = flying.get()) p->Explose(self.get(), true);
    });
  }
}
