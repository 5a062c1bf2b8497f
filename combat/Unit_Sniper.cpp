#include "combat/Unit_Sniper.h"

#include "combat/CombatEffects.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"

namespace {

void hitFlash(mb::SceneManager& scenes, glm::vec3 at) {
  BuildParticles(scenes, CombatEffects::HitFlash())->transform().setPosition(at + glm::vec3(0.f, 0.6f, 0.f));
}

}  // namespace

void Unit_Sniper::Init() { Unit::Init(); }

void Unit_Sniper::Shoot() {
  Unit::Shoot();
  EnemyBehaviour* target = current_Target.get();
  if (!target) return;
  if (!ShootInLine) {
    hitFlash(engine().scenes(), target->transform().position());
    target->GetHit(*this);
    return;
  }
  const glm::vec3 from = transform().position();
  const glm::vec3 targetAt = target->transform().position();
  glm::vec3 dir = targetAt - from;
  dir = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : transform().forward();
  colidEnemy = mb::Physics::of(engine()).sphereCastAll({from, dir}, kLineRadius,
                                                       currentRange + kLineBeyondRange, layerEnemy);
  listEnemyTouch.clear();
  for (const mb::RaycastHit& hit : colidEnemy) {
    if (!hit.collider) continue;
    // The enemy on the struck object itself: a part hanging under an enemy does not count.
    enemy = hit.collider->gameObject().getComponent<EnemyBehaviour>();
    EnemyBehaviour* e = enemy.get();
    if (!e) continue;
    listEnemyTouch.emplace_back(e);
    if (e->BlockShoot) break;
  }
  glm::vec3 end = targetAt;
  if (!listEnemyTouch.empty() && listEnemyTouch.back()) end = listEnemyTouch.back()->transform().position();
  // A hit can kill and remove an enemy: the list holds references, read afresh each time.
  for (const mb::Ref<EnemyBehaviour>& touched : listEnemyTouch)
    if (EnemyBehaviour* e = touched.get()) {
      hitFlash(engine().scenes(), e->transform().position());
      e->GetHit(*this);
    }
  if (pivotShoot.empty() || !pivotShoot.front() || !projectile.valid()) return;
  mb::Transform& muzzle = *pivotShoot.front();
  mb::GameObject* tracer = projectile.instantiate(engine().scenes(), muzzle.position(), muzzle.rotation());
  if (!tracer) return;
  // Only a streak of light: it must not go off on what it meets.
  if (auto* script = tracer->getComponent<ProjectileScript>()) script->setEnabled(false);
  if (auto* trail = tracer->getComponent<mb::TrailRenderer>()) trail->emitting = true;
  const glm::vec3 to = end + glm::vec3(0.f, 0.5f, 0.f);
  tracer->transform().lookAt(to);
  engine().tweens().move(tracer->transform(), to, kTracerSeconds).onComplete([tracer] {
    tracer->scenes().destroy(tracer);
  });
}
