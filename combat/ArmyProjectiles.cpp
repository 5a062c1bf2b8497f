/*
 * Fills in the looks of the army's projectiles and turns a unit kind into the template it fires.
 * Shell starts from Rocket and DroneBolt from Tracer, so a change to either base also reaches the
 * look built on it, except in the fields that look sets again. For covers the grenadier, bazooka,
 * tank and sniper kinds; the drone builder takes DroneBolt directly.
 */
#include "combat/ArmyProjectiles.h"

#include "combat/CombatEffects.h"

namespace ArmyProjectiles {

ProjectileLook Grenade() {
  ProjectileLook l;
  l.color = {0.22f, 0.3f, 0.16f, 1.f};
  l.size = 0.26f;
  l.raduisImpact = 1.8f;
  l.speed1Unit = 1.4f;                          // the arc in about 0.7 s
  l.trailColor = {0.92f, 0.92f, 0.88f, 0.85f};  // a wisp of smoke along the arc
  l.trailTime = 0.6f;
  l.trailWidth = 0.24f;
  l.explosion = CombatEffects::Explosion(l.raduisImpact);
  return l;
}

ProjectileLook Rocket() {
  ProjectileLook l;
  l.color = {0.3f, 0.34f, 0.24f, 1.f};
  l.size = 0.14f;
  l.length = 0.5f;
  l.raduisImpact = 1.6f;
  l.forceExplosion = 9.f;
  l.speed1Unit = 0.05f;  // seconds per unit of the way: 10 m in half a second
  l.trailColor = {1.f, 0.7f, 0.3f, 0.9f};
  l.trailTime = 0.35f;
  l.rotator = false;
  l.explosion = CombatEffects::Explosion(l.raduisImpact);
  return l;
}

ProjectileLook Shell() {
  ProjectileLook l = Rocket();
  l.color = {0.55f, 0.5f, 0.3f, 1.f};
  l.size = 0.16f;
  l.length = 0.34f;
  l.raduisImpact = 2.f;
  l.forceExplosion = 12.f;
  l.speed1Unit = 0.035f;
  l.trailColor = {1.f, 0.9f, 0.6f, 0.8f};
  l.trailTime = 0.25f;
  // Rebuilt because the copy still carries the rocket's blast, sized for 1.6; with 2 the ring
  // grows from 3.2 to 4.
  l.explosion = CombatEffects::Explosion(l.raduisImpact);
  return l;
}

ProjectileLook Tracer() {
  ProjectileLook l;
  l.color = {1.f, 0.95f, 0.55f, 1.f};
  l.size = 0.13f;
  l.length = 0.9f;
  l.glow = true;
  l.trailColor = {1.f, 0.92f, 0.4f, 1.f};
  l.trailTime = 0.22f;  // the whole streak shows while it flies
  l.trailWidth = 0.22f;
  l.withSound = false;
  l.rotator = false;
  return l;
}

ProjectileLook DroneBolt() {
  ProjectileLook l = Tracer();
  l.color = {1.f, 0.35f, 0.2f, 1.f};
  l.size = 0.09f;
  l.length = 0.4f;
  l.trailColor = {1.f, 0.4f, 0.25f, 0.9f};
  l.trailTime = 0.1f;
  return l;
}

ProjectileTemplate For(UnitEnum kind) {
  switch (kind) {
    case UnitEnum::Grenade:
      return MakeProjectileTemplate(Grenade());
    case UnitEnum::Bazooka:
      return MakeProjectileTemplate(Rocket());
    case UnitEnum::Tank:
      return MakeProjectileTemplate(Shell());
    case UnitEnum::Sinper_Novice:
    case UnitEnum::Sniper_Confirmed:
    case UnitEnum::Sniper_Expert:
      return MakeProjectileTemplate(Tracer());
    default:
      // Other kinds get an empty template, and FakeProjectile launches nothing unless its template
      // is valid.
      return {};
  }
}

}  // namespace ArmyProjectiles
