#pragma once
// The looks of the fight's particle effects: muzzle flashes, hit flashes, explosions and
// the puff of smoke a shot leaves.
#include "field/FieldEffects.h"
#include "platform/effects.h"
#include "platform/scene.h"

namespace CombatEffects {

ParticleLook MuzzleFlash();
ParticleLook HitFlash();
ParticleLook Explosion(float radius);
ParticleLook Puff();

// A muzzle flash that waits to be played, under `muzzle`.
mb::ParticleSystem* AddMuzzleFlash(mb::SceneManager& scenes, mb::Transform& muzzle);

}  // namespace CombatEffects
