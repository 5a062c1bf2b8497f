/*
 * Flies a thrown projectile along a curve and deals its burst, and builds projectiles from a look.
 * Throw sets up the curve and raises isThrow; Update advances along it until the end or a contact
 * calls Explose, which hurts the enemies in range and hands over to ExploseEffect to show the
 * burst and destroy the object. A projectile moved by its shooter never raises isThrow and reaches
 * Explose by a direct call.
 */
#include "combat/ProjectileScript.h"

#include <array>
#include <map>

#include "combat/ShotSounds.h"
#include "combat/Unit.h"
#include "enemies/EnemyBehaviour.h"
#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"

void ProjectileScript::Throw(glm::vec3 currentTarget, Unit& _thrower) {
  thrower_Script = &_thrower;
  if (trailEffect) trailEffect->emitting = true;
  for (auto& effect : Effects)
    if (effect) effect->Play();
  currentProgress = 0.f;
  const glm::vec3 start = transform().position();
  glm::vec3 dir = currentTarget - start;
  // A target at the start point has no direction, and normalizing a zero vector would put NaN into
  // the curve.
  dir = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : glm::vec3(0.f);
  const glm::vec3 up{0.f, 1.f, 0.f};
  // Both middle points are raised 4 units and pushed one unit along the throw: from (0,0,0) to
  // (10,0,0) they are (1,4,0) and (11,4,0).
  trajet = Bezier(start, start + 4.f * up + dir, currentTarget + 4.f * up + dir, currentTarget, 50);
  transform().setParent(nullptr, true);
  isThrow = true;
}

void ProjectileScript::Update() {
  if (!isThrow) return;
  currentProgress += engine().time().deltaTime() * speed1Unit;
  // Flight time is 1 / speed1Unit whatever the distance, so 1.5 lands in about 0.67 s. The burst
  // is centred on the last position set.
  if (currentProgress > 1.f) {
    Explose(thrower_Script.get(), false);
    return;
  }
  transform().setPosition(trajet.BezierPosition(currentProgress));
}

void ProjectileScript::OnCollisionEnter(const mb::Collision&) {
  // Contacts count only in flight; before the throw, or while a shooter moves it, they are
  // ignored.
  if (isThrow) Explose(thrower_Script.get(), false);
}

void ProjectileScript::Explose(CharacterBehaviour* thrower, bool Eject) {
  // Cleared first, so that a further contact or Update cannot set off a second burst.
  isThrow = false;
  uint32_t mask = GameLayers::Mask(GameLayers::Enemy);
  // A layerEnemy of 0 counts as not set and leaves the Enemy layer's own mask in use.
  if (GameManager_Game* gm = GameManager_Game::Get(); gm && gm->layerEnemy != 0) mask = gm->layerEnemy;
  const glm::vec3 centre = transform().position();
  const std::vector<mb::Collider*> hits = mb::Physics::of(engine()).overlapSphere(centre, raduisImpact, mask);
  for (mb::Collider* c : hits) {
    // An earlier hit may have killed and removed an enemy that owned several colliders.
    if (!c || !c->inWorld()) continue;
    EnemyBehaviour* enemy = c->gameObject().getComponentInParent<EnemyBehaviour>();
    if (!enemy) continue;
    // Zero is a valid launch damage; only a negative value, such as the default -1, falls back to
    // the thrower.
    const float dmg = launchDamage >= 0.f ? launchDamage : thrower ? thrower->currentDamage : 0.f;
    if (Eject)
      enemy->GetHitExplosion(dmg, transform(), forceExplosion, raduisImpact, false);
    else
      enemy->GetHit(dmg);
  }
  ExploseEffect();
}

void ProjectileScript::ExploseEffect() {
  mb::SceneManager& scenes = engine().scenes();
  if (explosion.valid()) explosion.instantiate(scenes, transform().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
  if (mb::AudioSource* source = audioSource.get()) {
    const UnitEnum kind = thrower_Script ? thrower_Script->unitEnum : UnitEnum::NONE;
    ShotSounds::PlaySoundExplosion(kind, source, 0.5f);
    if (Model3D) Model3D->setActive(false);
    if (trailEffect) trailEffect->emitting = false;
    setEnabled(false);
    // The source sits on this object, so destruction waits half a second to let the sound play,
    // with the model hidden and the component disabled meanwhile.
    scenes.destroy(&gameObject(), 0.5f);
    return;
  }
  scenes.destroy(&gameObject());
}

void ProjectileRotator::Start() {
  if (!projectileScript) projectileScript = gameObject().getComponent<ProjectileScript>();
}

void ProjectileRotator::Update() {
  ProjectileScript* projectile = projectileScript.get();
  if (!projectile || !projectile->isThrow) return;
  mb::Transform& t = transform();
  if (mb::Transform* first = t.child(0)) first->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  const glm::vec3 now = t.position();
  t.lookAt(now + (previousPosition - now));
  previousPosition = now;
}

namespace {

// One unlit material per colour, shared by every glowing projectile of that colour.
std::shared_ptr<mb::Material> glowMaterial(glm::vec4 color) {
  static std::map<std::array<float, 4>, std::shared_ptr<mb::Material>> cache;
  // The first request for a colour inserts a null pointer, which is filled just below; later
  // requests with exactly the same four floats get that material.
  auto& m = cache[{color.r, color.g, color.b, color.a}];
  if (!m) {
    m = mb::Material::create(color, "projectile-glow");
    m->unlit = true;
  }
  return m;
}

}  // namespace

mb::GameObject* BuildProjectile(mb::SceneManager& scenes, const ProjectileLook& look) {
  mb::GameObject* go = scenes.create("Projectile");
  ProjectileScript* script =
      look.electric ? go->addComponent<ProjectileElectric>() : go->addComponent<ProjectileScript>();
  script->raduisImpact = look.raduisImpact;
  script->forceExplosion = look.forceExplosion;
  script->speed1Unit = look.speed1Unit;
  script->explosion = MakeParticleTemplate(look.explosion);
  mb::GameObject* model = scenes.create("Model", &go->transform());
  auto* renderer = model->addComponent<mb::MeshRenderer>();
  if (look.length > look.size) {
    // A body along +z with a rounded nose: the way it flies.
    renderer->setMesh(mb::primitives::box());
    model->transform().setLocalScale({look.size, look.size, look.length});
  } else {
    renderer->setMesh(mb::primitives::sphere(look.size * 0.5f, 8, 6));
  }
  renderer->setMaterial(look.glow ? glowMaterial(look.color)
                                  : mb::Material::shared(look.color, "projectile"));
  script->Model3D = model;
  if (look.trail) {
    auto* trail = go->addComponent<mb::TrailRenderer>();
    // A trailWidth of 0.3 narrows to 0.1, while 0 gives a head of 0.8 x size, 0.2 for the default
    // 0.25.
    trail->startWidth = look.trailWidth > 0.f ? look.trailWidth : look.size * 0.8f;
    if (look.trailWidth > 0.f) trail->endWidth = look.trailWidth / 3.f;
    trail->startColor = look.trailColor;
    trail->endColor = {look.trailColor.r, look.trailColor.g, look.trailColor.b, 0.f};
    trail->time = look.trailTime;
    // Silent until Throw turns it on, so a projectile still held by its shooter draws no trail.
    trail->emitting = false;
    script->trailEffect = trail;
  }
  if (look.withSound) script->audioSource = go->addComponent<mb::AudioSource>();
  // Linked here directly; the lookup in ProjectileRotator::Start serves rotators added without a
  // script.
  if (look.rotator) go->addComponent<ProjectileRotator>()->projectileScript = script;
  return go;
}

ProjectileTemplate MakeProjectileTemplate(const ProjectileLook& look) {
  return ProjectileTemplate(
      look, [](mb::SceneManager& s, const ProjectileLook& l) { return BuildProjectile(s, l); });
}
