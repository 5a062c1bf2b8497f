/*
 * Burns enemies with three sphere casts per shot, while one particle jet and one looping sound
 * stand for the whole burst. Shoot gathers the touched enemies, starts the loop and the flame if
 * they are not running, then deals the hits. isShooting carries the burst from shot to shot, and
 * LateUpdate ends it through StopFire once no enemy is listed or the unit is dead.
 */
#include "combat/Unit_Flamethrower.h"

#include <glm/gtc/quaternion.hpp>

#include "combat/ShotSounds.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "settings/SoundManager.h"

void LookLikeFlame(mb::ParticleSystem& ps, float reach) {
  ps.looping = true;
  ps.playOnAwake = false;
  ps.duration = 1.f;
  ps.shape = mb::ParticleSystem::Shape::Cone;
  ps.coneAngle = 12.f;
  ps.shapeRadius = 0.05f;
  const float speed = 8.f;
  ps.startSpeed = {speed * 0.85f, speed * 1.1f};
  // Lifetime sets the length of the flame: a reach of 6 gives 0.525 to 0.75 s, so a particle at
  // the nominal speed of 8 travels 4.2 to 6 units.
  ps.startLifetime = {reach / speed * 0.7f, reach / speed};
  ps.startSize = {0.3f, 0.45f};
  ps.sizeAtEnd = 4.f;
  // Blended rather than added: fire must read as orange over pale sand and snow too.
  ps.startColor = {1.f, 0.88f, 0.3f, 0.95f};
  ps.colorAtEnd = {0.85f, 0.18f, 0.04f, 0.f};
  ps.gravity = -1.5f;  // hot: it rises a little as it goes
  ps.rateOverTime = 120.f;
  ps.maxParticles = 180;
  ps.look.texture = mb::EffectLook::softDot();
  ps.look.additive = false;
}

void Unit_Flamethrower::Awake() {
  Unit_Premium::Awake();
  Equip();
}

void Unit_Flamethrower::Start() {
  Equip();
  Unit_Premium::Start();
}

// Tried from both Awake and Start, because BuildUnit adds the class before ArmShooter creates the
// muzzle. The first call that finds a muzzle does the work, and equipped_ prevents a second jet.
void Unit_Flamethrower::Equip() {
  if (equipped_ || pivotShoot.empty() || !pivotShoot.front()) return;
  equipped_ = true;
  // The roar is a loop of its own, not a sound a shot.
  manageOwnSound = true;
  mb::GameObject* jet = engine().scenes().create("FlameJet", pivotShoot.front().get());
  auto* ps = jet->addComponent<mb::ParticleSystem>();
  LookLikeFlame(*ps, currentRange);
  ps->Stop(true);
  flameJet = ps;
}

namespace {

void castJet(mb::Physics& physics, glm::vec3 from, glm::vec3 direction, float range, uint32_t mask,
             std::vector<mb::RaycastHit>& out) {
  out = physics.sphereCastAll({from, direction}, Unit_Flamethrower::kJetRadius, range, mask);
}

}  // namespace

void Unit_Flamethrower::Shoot() {
  Unit::Shoot();
  EnemyBehaviour* target = current_Target.get();
  if (!target) return;
  const glm::vec3 from = transform().position();
  glm::vec3 toward = target->transform().position() - from;
  toward.y = 0.f;
  // A target straight above or below leaves no flat direction, and normalizing a zero vector would
  // give NaN.
  if (glm::dot(toward, toward) < 1e-8f) toward = transform().forward();
  toward = glm::normalize(toward);
  const glm::vec3 up{0.f, 1.f, 0.f};
  // Turned about the vertical axis: facing (0, 0, 1), left is about (-0.17, 0, 0.98) and right
  // mirrors it. At a range of 6 each side jet ends about 1 unit off the centre line.
  const glm::vec3 left = glm::angleAxis(glm::radians(-kSideJetDegrees), up) * toward;
  const glm::vec3 right = glm::angleAxis(glm::radians(kSideJetDegrees), up) * toward;
  mb::Physics& physics = mb::Physics::of(engine());
  castJet(physics, from, toward, currentRange, layerEnemy, enemyCollidersFront);
  // Only a jet that reaches the target burns anything.
  if (enemyCollidersFront.empty()) return;
  castJet(physics, from, left, currentRange, layerEnemy, enemyCollidersLeft);
  castJet(physics, from, right, currentRange, layerEnemy, enemyCollidersRight);

  listEnemyTouch.clear();
  for (const std::vector<mb::RaycastHit>* jet :
       {&enemyCollidersFront, &enemyCollidersLeft, &enemyCollidersRight})
    for (const mb::RaycastHit& hit : *jet) {
      // The shielded enemy is listed before the break, so it burns too. The break ends only this
      // jet, and it relies on hits being ordered from near to far.
      enemy = hit.collider ? hit.collider->gameObject().getComponent<EnemyBehaviour>() : nullptr;
      if (!enemy) continue;
      listEnemyTouch.emplace_back(enemy.get());
      if (enemy->BlockShoot) break;  // a shield stops this jet
    }
  if (!listEnemyTouch.empty() && !isShooting) {
    const std::string_view clip = ShotSounds::ShotName(unitEnum);
    if (SoundManager* sound = SoundManager::Instance.get())
      for (auto& source : audioSources) sound->PlayLoop(clip, source.get(), source ? source->volume() : 1.f);
    isShooting = true;
  }
  if (!listEnemyTouch.empty())
    if (mb::ParticleSystem* flame = flameJet.get(); flame && !flame->isPlaying()) flame->Play();
  // Copied: a hit may kill an enemy and start whatever its death does.
  const std::vector<mb::Ref<EnemyBehaviour>> touched = listEnemyTouch;
  for (const auto& e : touched)
    if (EnemyBehaviour* hitEnemy = e.get()) hitEnemy->GetHit(*this);
}

void Unit_Flamethrower::StopFire() {
  if (!gunFireEffect.empty() && gunFireEffect.front()) gunFireEffect.front()->Stop();
  if (mb::ParticleSystem* flame = flameJet.get()) flame->Stop();
  for (auto& source : audioSources)
    if (mb::AudioSource* s = source.get()) {
      s->stop();
      s->setLoop(false);
    }
  isShooting = false;
}

void Unit_Flamethrower::LateUpdate() {
  if (isShooting && (listEnemies.empty() || Dead)) StopFire();
}
