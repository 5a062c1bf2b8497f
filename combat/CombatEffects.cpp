/*
 * Sets the values of the fight's particle looks and builds the one effect that is kept and
 * replayed. The look functions only fill a ParticleLook; AddMuzzleFlash turns MuzzleFlash into an
 * object under a muzzle, and CharacterBehaviour::Shoot later stops and plays it for each shot.
 */
#include "combat/CombatEffects.h"

namespace CombatEffects {

ParticleLook MuzzleFlash() {
  ParticleLook l;
  l.color = {1.f, 0.85f, 0.35f, 1.f};
  l.colorAtEnd = {1.f, 0.4f, 0.1f, 0.f};
  l.burst = 6;
  l.speed = {0.5f, 1.5f};
  l.size = {0.15f, 0.3f};
  l.lifetime = {0.05f, 0.1f};
  l.radius = 0.05f;
  l.destroyAfter = 0.f;
  return l;
}

ParticleLook HitFlash() {
  ParticleLook l;
  l.color = {1.f, 0.95f, 0.7f, 1.f};
  l.colorAtEnd = {1.f, 0.3f, 0.2f, 0.f};
  l.burst = 8;
  l.speed = {1.f, 2.5f};
  l.size = {0.08f, 0.16f};
  l.lifetime = {0.1f, 0.2f};
  l.destroyAfter = 0.4f;
  return l;
}

ParticleLook Explosion(float radius) {
  ParticleLook l;
  l.color = {1.f, 0.6f, 0.15f, 1.f};
  l.colorAtEnd = {0.25f, 0.22f, 0.2f, 0.f};
  l.burst = 40;
  // Spread follows the blast radius: 1.8 gives speeds of 2.7 to 5.4, a start radius of 0.54 and a
  // ring of 3.6.
  l.speed = {radius * 1.5f, radius * 3.f};
  l.size = {0.25f, 0.5f};
  l.lifetime = {0.3f, 0.6f};
  l.radius = radius * 0.3f;
  l.ringSize = radius * 2.f;
  l.destroyAfter = 1.f;
  return l;
}

ParticleLook Puff() {
  ParticleLook l;
  l.color = {0.8f, 0.8f, 0.78f, 0.6f};
  l.colorAtEnd = {0.6f, 0.6f, 0.6f, 0.f};
  l.burst = 5;
  l.speed = {0.2f, 0.6f};
  l.size = {0.2f, 0.35f};
  l.lifetime = {0.3f, 0.5f};
  l.gravity = -1.f;
  l.destroyAfter = 0.8f;
  return l;
}

mb::ParticleSystem* AddMuzzleFlash(mb::SceneManager& scenes, mb::Transform& muzzle) {
  mb::GameObject* go = BuildParticles(scenes, MuzzleFlash());
  go->setName("GunFire");
  go->transform().setParent(&muzzle, false);
  go->transform().setLocalPosition(glm::vec3(0.f));
  auto* ps = go->getComponent<mb::ParticleSystem>();
  // Keeps the flash dark until the first Play.
  ps->playOnAwake = false;
  ps->Stop(true);
  return ps;
}

}  // namespace CombatEffects
