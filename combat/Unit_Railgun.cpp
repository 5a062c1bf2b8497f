/*
 * Fires a piercing beam in bursts, paced by two timers that LateUpdate advances: the cooldown
 * fills first, then the laser time runs, and EndBurst zeroes both. Shoot acts only inside that
 * window, where it starts the sound and effects, hits every enemy on the line and redraws the
 * beam. With canSwitchTarget off, a burst stays on the point stored by LockTarget; otherwise each
 * shot aims at the current target. Equip has to find the model and muzzle before the effects
 * exist, so the other methods test their handles first.
 */
#include "combat/Unit_Railgun.h"

#include "combat/IkUnit.h"
#include "combat/ShotSounds.h"
#include "enemies/EnemyBehaviour.h"
#include "field/FieldEffects.h"
#include "platform/engine.h"

namespace {

// The glow where the beam ends: a hot core that keeps flaring while it plays.
void LookLikeImpact(mb::ParticleSystem& ps) {
  ps.looping = true;
  ps.playOnAwake = false;
  ps.duration = 1.f;
  ps.shape = mb::ParticleSystem::Shape::Sphere;
  ps.shapeRadius = 0.15f;
  ps.startSpeed = {0.4f, 1.6f};
  ps.startLifetime = {0.12f, 0.3f};
  ps.startSize = {0.45f, 0.9f};
  ps.sizeAtEnd = 0.4f;
  ps.startColor = {0.75f, 0.95f, 1.f, 1.f};
  ps.colorAtEnd = {0.2f, 0.6f, 1.f, 0.f};
  ps.rateOverTime = 60.f;
  ps.maxParticles = 40;
  ps.look.texture = mb::EffectLook::softDot();
  ps.look.additive = true;
}

// The gun's charge: sparks drawn in toward the muzzle.
void LookLikeCharge(mb::ParticleSystem& ps) {
  ps.looping = true;
  ps.playOnAwake = false;
  ps.duration = 1.f;
  ps.shape = mb::ParticleSystem::Shape::Sphere;
  ps.shapeRadius = 0.35f;
  // Negative speed sends the sparks inward: 0.8 to 1.4 units a second over 0.2 to 0.3 s covers
  // 0.16 to 0.42 units, against a radius of 0.35.
  ps.startSpeed = {-1.4f, -0.8f};
  ps.startLifetime = {0.2f, 0.3f};
  ps.startSize = {0.06f, 0.12f};
  ps.startColor = {0.5f, 0.85f, 1.f, 1.f};
  ps.colorAtEnd = {0.9f, 1.f, 1.f, 0.f};
  ps.rateOverTime = 30.f;
  ps.maxParticles = 20;
  // Simulated in local space so the sparks stay with the muzzle as the gun turns.
  ps.worldSpace = false;
  ps.look.texture = mb::EffectLook::softDot();
  ps.look.additive = true;
}

// The muzzle's light while the beam runs.
void LookLikeMuzzleGlow(mb::ParticleSystem& ps) {
  ps.looping = true;
  ps.playOnAwake = false;
  ps.duration = 1.f;
  ps.shape = mb::ParticleSystem::Shape::Point;
  ps.startSpeed = {0.f, 0.2f};
  ps.startLifetime = {0.08f, 0.14f};
  ps.startSize = {0.35f, 0.5f};
  ps.startColor = {0.85f, 1.f, 1.f, 1.f};
  ps.colorAtEnd = {0.3f, 0.7f, 1.f, 0.f};
  ps.rateOverTime = 50.f;
  ps.maxParticles = 12;
  ps.look.texture = mb::EffectLook::softDot();
  ps.look.additive = true;
}

// The effect is handed back stopped, so nothing shows until a caller plays it.
mb::ParticleSystem* particlesUnder(mb::SceneManager& scenes, const char* name, mb::Transform* parent,
                                   void (*look)(mb::ParticleSystem&)) {
  mb::GameObject* go = scenes.create(name, parent);
  auto* ps = go->addComponent<mb::ParticleSystem>();
  look(*ps);
  ps->Stop(true);
  return ps;
}

}  // namespace

void Unit_Railgun::Awake() {
  Unit_Premium::Awake();
  Equip();
}

void Unit_Railgun::Start() {
  Equip();
  Unit_Premium::Start();
}

// Called from Awake and Start, since model and muzzle are attached after the class is added; it
// does nothing until both exist, and runs once. The premium values are copied here, so the timers
// depend on this having happened.
void Unit_Railgun::Equip() {
  if (equipped_ || model3D.empty() || !model3D.front() || pivotShoot.empty() || !pivotShoot.front()) return;
  equipped_ = true;
  mb::SceneManager& scenes = engine().scenes();
  canSwitchTarget = premium.canSwitchTarget;
  cooldownDuration = premium.cooldownDuration;
  laserDuration = premium.laserDuration;
  // The burst's sound is started once per burst, not on every beat.
  manageOwnSound = true;

  // The chest follows the aimed point rather than the target's collider.
  for (auto& ik : scriptIK)
    if (IkUnit* rig = ik.get()) scenes.destroy(rig);
  // The rigs listed here were just destroyed, so their refs go too.
  scriptIK.clear();
  if (mb::Animator* animator = model3D.front()->getComponentInChildren<mb::Animator>())
    iKRailgun = animator->gameObject().addComponent<IKRailgun>();

  mb::Transform* muzzle = pivotShoot.front().get();
  for (auto& flash : gunFireEffect)
    if (flash) scenes.destroy(&flash->gameObject());
  // Replaces the flash ArmShooter made. Keeping the glow in gunFireEffect lets the loops over that
  // list start and stop it.
  gunFireEffect = {particlesUnder(scenes, "MuzzleGlow", muzzle, LookLikeMuzzleGlow)};
  cooldownEffect = particlesUnder(scenes, "CooldownEffect", muzzle, LookLikeCharge);
  laserImpact = particlesUnder(scenes, "LaserImpact", nullptr, LookLikeImpact);
  laserImpact->transform().setPosition(transform().position());
  laserBeamController = BuildLaserBeam(scenes, transform());
}

// The impact glow was created without a parent, so it would outlive the unit unless destroyed
// here.
void Unit_Railgun::OnDestroy() {
  if (mb::ParticleSystem* impact = laserImpact.get())
    impact->gameObject().scenes().destroy(&impact->gameObject());
}

void Unit_Railgun::Init() {
  Unit_Premium::Init();
  if (IKRailgun* ik = iKRailgun.get()) ik->Init(*this);
}

void Unit_Railgun::ReadyToFight() {
  Unit_Premium::ReadyToFight();
  isReadyToFight = true;
  if (IKRailgun* ik = iKRailgun.get()) ik->IKActivate = true;
}

// Open from a full cooldown until the laser time is used up: with a cooldown of 2 and a laser time
// of 1.5, it opens at 2 s of charge and lasts about 1.5 s.
bool Unit_Railgun::InFiringWindow() const {
  return cooldownElapsedTime >= cooldownDuration && laserElapsedTime <= laserDuration;
}

// Stores a point, not the enemy, so the beam stays put when the enemy walks on or dies. The
// animator is frozen until EndBurst sets its speed back to 1. Without a target nothing is locked,
// and the next frame or shot tries again.
void Unit_Railgun::LockTarget() {
  EnemyBehaviour* target = current_Target.get();
  if (!target) return;
  if (!anim.empty() && anim.front()) anim.front()->setSpeed(0.f);
  lockedTarget = target->transform().position();
  targetLocked = true;
}

void Unit_Railgun::HideBeam() {
  if (LaserBeamController* beam = laserBeamController.get()) beam->Display(false);
}

// Both timers must be reset together: the zero cooldown closes the firing window and the zero
// laser time gives the next burst its full length. Clearing isShooting lets that burst play its
// sound again.
void Unit_Railgun::EndBurst() {
  cooldownElapsedTime = 0.f;
  laserElapsedTime = 0.f;
  HideBeam();
  if (mb::ParticleSystem* impact = laserImpact.get()) impact->Stop();
  for (auto& flash : gunFireEffect)
    if (flash) flash->Stop();
  if (mb::ParticleSystem* charge = cooldownEffect.get()) charge->Play();
  targetLocked = false;
  if (!anim.empty() && anim.front()) anim.front()->setSpeed(1.f);
  isShooting = false;
}

void Unit_Railgun::LateUpdate() {
  if (EnemyBehaviour* target = current_Target.get(); target && iKRailgun)
    iKRailgun->SetTarget(targetLocked ? lockedTarget : target->transform().position());
  // An empty field only hides the burst; the timers below keep running.
  if (listEnemies.empty()) {
    for (auto& flash : gunFireEffect)
      if (flash) flash->Stop();
    if (mb::ParticleSystem* impact = laserImpact.get()) {
      LaserBeamController* beam = laserBeamController.get();
      // Point 1 is the beam's far end as Shoot writes it; the size test covers a beam that has not
      // been drawn yet.
      if (beam && beam->beamRenderer && beam->beamRenderer->positions.size() > 1)
        impact->transform().setPosition(beam->beamRenderer->positions[1]);
    }
    HideBeam();
  }
  if (!isReadyToFight || Dead) return;
  // The frame that fills the cooldown returns as well, so laser time starts one frame later and
  // any overshoot is dropped: at 0.4 s a frame, a cooldown of 1 ends at 1.2.
  if (cooldownElapsedTime < cooldownDuration) {
    cooldownElapsedTime += engine().time().deltaTime();
    return;
  }
  if (!canSwitchTarget && !targetLocked) LockTarget();
  laserElapsedTime += engine().time().deltaTime();
  if (laserElapsedTime >= laserDuration) EndBurst();
}

void Unit_Railgun::Shoot() {
  // Ahead of the base call, so a beat during the cooldown has no recoil or other shot effects.
  if (!InFiringWindow()) return;
  EnemyBehaviour* target = current_Target.get();
  if (!target) return;
  Unit_Premium::Shoot();
  if (!isShooting) {
    for (auto& source : audioSources) ShotSounds::PlaySoundShot(unitEnum, source.get());
    isShooting = true;
  }
  if (mb::ParticleSystem* charge = cooldownEffect.get(); charge && charge->isPlaying()) charge->Stop();
  for (auto& flash : gunFireEffect)
    if (flash && !flash->isPlaying()) flash->Play();
  if (mb::ParticleSystem* impact = laserImpact.get(); impact && !impact->isPlaying()) impact->Play();
  if (LaserBeamController* beam = laserBeamController.get()) beam->Display(true);

  // A burst that began before anyone stood in range locks on the first shot it fires.
  if (!canSwitchTarget && !targetLocked) LockTarget();
  glm::vec3 aim = canSwitchTarget ? target->transform().position() : lockedTarget;
  const glm::vec3 from = transform().position();
  glm::vec3 toward = aim - from;
  // Avoids normalizing a zero vector when the aimed point coincides with the unit.
  if (glm::dot(toward, toward) < 1e-8f) toward = transform().forward();
  // Through every enemy on the line: a shield stops nothing here.
  enemyCollidersFront = mb::Physics::of(engine()).sphereCastAll({from, glm::normalize(toward)}, kBeamRadius,
                                                                currentRange, layerEnemy);
  listEnemyTouch.clear();
  for (const mb::RaycastHit& hit : enemyCollidersFront) {
    enemy = hit.collider ? hit.collider->gameObject().getComponent<EnemyBehaviour>() : nullptr;
    if (enemy) listEnemyTouch.emplace_back(enemy.get());
  }
  // The last hit counts as the farthest, which relies on near-to-far order. The cast is already
  // done, so this changes only where the beam is drawn.
  if (!listEnemyTouch.empty() && canSwitchTarget)
    if (EnemyBehaviour* farthest = listEnemyTouch.back().get()) aim = farthest->transform().position();
  // Iterates over a copy, because a hit can set off a death while the member list is in use.
  const std::vector<mb::Ref<EnemyBehaviour>> touched = listEnemyTouch;
  for (const auto& e : touched)
    if (EnemyBehaviour* hitEnemy = e.get()) hitEnemy->GetHit(*this);

  // Drawn level at full reach, whatever it hit.
  const glm::vec3 muzzle = pivotShoot.empty() || !pivotShoot.front() ? from : pivotShoot.front()->position();
  glm::vec3 flat = aim - muzzle;
  flat.y = 0.f;
  const glm::vec3 d = glm::dot(flat, flat) > 1e-8f ? glm::normalize(flat) : transform().forward();
  // With the muzzle at (0, 1, 0), an aim of (3, 0, 4) and a range of 10, the direction is (0.6, 0,
  // 0.8) and the beam ends at (6, 1, 8).
  const glm::vec3 end = muzzle + currentRange * d;
  if (mb::ParticleSystem* impact = laserImpact.get()) impact->transform().setPosition(end);
  if (LaserBeamController* beam = laserBeamController.get())
    for (mb::LineRenderer* r : {beam->beamRenderer.get(), beam->glowRenderer.get()})
      if (r) r->positions = {muzzle, end};
}

void Unit_Railgun::Die() {
  // A repeated call stops here. The burst is cleared by hand below because LateUpdate returns
  // early once Dead is set and no longer reaches EndBurst.
  if (Dead) return;
  HideBeam();
  if (mb::ParticleSystem* impact = laserImpact.get()) impact->Stop();
  for (auto& flash : gunFireEffect)
    if (flash) flash->Stop();
  Unit_Premium::Die();
}
