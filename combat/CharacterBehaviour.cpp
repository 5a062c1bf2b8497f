/*
 * Drives a shooter from range query to shot. Once the fire interval has passed, Update calls
 * CheckEnemies, which searches a sphere around each model; ShootIndividually picks a target from
 * what was found, turns the model's aim to it and calls the virtual Shoot, where DroneScript, for
 * one, adds its damage. canShoot and lastShoot gate the cycle, and Init must run first because it
 * sets the enemy mask and the starting time.
 */
#include "combat/CharacterBehaviour.h"

#include <algorithm>

#include "combat/IkUnit.h"
#include "combat/ObjUnitScript.h"
#include "combat/VictoryDances.h"
#include "enemies/EnemyBehaviour.h"
#include "field/Controller.h"
#include "field/FieldManager.h"
#include "field/UnitsManager.h"
#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "settings/SoundManager.h"
#include "settings/VibrationManager.h"

double CharacterBehaviour::Now() const { return engine().time().time(); }

void CharacterBehaviour::Init() {
  gm = GameManager_Game::Get();
  unitsM = UnitsManager::instance;
  fieldM = FieldManager::instance;
  soundM = SoundManager::Instance;
  // The manager's mask replaces an authored one; the Enemy layer is used only when both are zero.
  if (GameManager_Game* g = gm.get(); g && g->layerEnemy != 0) layerEnemy = g->layerEnemy;
  if (layerEnemy == 0) layerEnemy = GameLayers::Mask(GameLayers::Enemy);
  for (auto& ik : scriptIK)
    if (ik) ik->Init(*this);
  // Counting from now makes the first automatic shot wait a full interval.
  lastShoot = Now();
  // Only the hero takes its starting stats here; other shooters keep the current values they
  // already have.
  if (Hero) {
    currentRange = rangeInit;
    currentFireRate = fireRateInit;
  }
  ScaleInitModel3D.clear();
  // Null models get a scale of 1 so that indexes match model3D.
  for (auto& model : model3D)
    ScaleInitModel3D.push_back(model ? model->transform().localScale() : glm::vec3(1.f));
  SetRigidbody(false);
}

void CharacterBehaviour::Update() {
  if (Dead) return;
  if (Hero) {
    if (autoHeroBonusActive && autoHeroBonusActive() && Now() - lastShoot > currentFireRate)
      CheckEnemies(true);
    return;
  }
  if (Now() - lastShoot > currentFireRate) CheckEnemies(true);
}

glm::vec3 CharacterBehaviour::ModelPosition(int m) const {
  if (m >= 0 && m < static_cast<int>(model3D.size()) && model3D[static_cast<size_t>(m)])
    return model3D[static_cast<size_t>(m)]->transform().position();
  return transform().position();
}

void CharacterBehaviour::CheckEnemies(bool automatic) {
  if (!canShoot) {
    if (Hero && !automatic) {
      if (Controller* input = Controller::instance.get()) {
        input->SpawnReloading();
      } else {
        VibrationManager::VibrateLight();
        ReloadSpawn();
      }
    }
    return;
  }
  mb::Physics& physics = mb::Physics::of(engine());
  for (int m = 0; m < ModelCount(); ++m) {
    listEnemies = physics.overlapSphere(ModelPosition(m), currentRange, layerEnemy);
    // lastShoot is left alone here, so with nothing in range the query repeats on the next Update
    // and an enemy that enters is noticed without waiting another interval.
    if (listEnemies.empty()) continue;
    if (firstShoot && !Hero) {
      // Units opening fire together would all flash in the same frame.
      firstShoot = false;
      canShoot = false;
      glm::vec2 window{0.2f, 0.8f};
      if (UnitsManager* units = unitsM.get() ? unitsM.get() : UnitsManager::instance.get())
        window = units->rangeFrequence;
      // canShoot blocks the shooter during this one random delay; lastShoot is not stamped, so the
      // next Update after it can query again.
      Invoke("RealStartShoot", engine().random().range(window.x, window.y), [this] { RealStartShoot(); });
      return;
    }
    const std::vector<mb::Collider*> found = listEnemies;
    ShootIndividually(m, found);
    // Shoot is virtual and may end in this shooter's death, after which the other models must not
    // fire.
    if (Dead) return;
  }
}

// Picks the living enemy with the smallest distanceToEnd: of 12, 7 and 7 the first 7 wins, as the
// test is strict. The interval restarts even if no living enemy is found.
void CharacterBehaviour::ShootIndividually(int m, const std::vector<mb::Collider*>& colliders) {
  lastShoot = Now();
  current_Target.reset();
  current_Transform_Target.reset();
  float best = 99999.f;
  for (mb::Collider* c : colliders) {
    if (!c) continue;
    EnemyBehaviour* enemy = c->gameObject().getComponentInParent<EnemyBehaviour>();
    if (!enemy || enemy->current_State == EnemyBehaviour::State::DEAD || !(enemy->distanceToEnd < best))
      continue;
    best = enemy->distanceToEnd;
    current_Target = enemy;
    current_Transform_Target = &c->transform();
  }
  EnemyBehaviour* target = current_Target.get();
  if (!target) return;
  const size_t index = static_cast<size_t>(m);
  if (index < scriptIK.size() && scriptIK[index]) scriptIK[index]->SetTarget(*target);
  if (index < ObjectLookAt.size() && ObjectLookAt[index]) ObjectLookAt[index]->SetTarget(*target);
  // Launched before Shoot, whose override may kill the target that the projectile needs for its
  // end point.
  if (fakeShoot && !pivotShoot.empty()) FakeProjectile(m);
  Shoot();
}

void CharacterBehaviour::FakeProjectile(int m) {
  // The caller has checked that pivotShoot is not empty, or size() - 1 would wrap. Models beyond
  // the last muzzle share it.
  const size_t index = std::min(static_cast<size_t>(m), pivotShoot.size() - 1);
  mb::Transform* muzzle = pivotShoot[index].get();
  if (!muzzle || !projectile.valid() || !current_Transform_Target) return;
  mb::GameObject* shot = projectile.instantiate(engine().scenes(), muzzle->position(), muzzle->rotation());
  if (!shot) return;
  // Purely visual: it must not explode on what it touches.
  if (auto* script = shot->getComponent<ProjectileScript>()) script->setEnabled(false);
  const glm::vec3 end = current_Transform_Target->position() + glm::vec3(0.f, 0.5f, 0.f);
  engine().tweens().move(shot->transform(), end, 0.2f).onComplete([shot] { shot->scenes().destroy(shot); });
}

void CharacterBehaviour::Shoot() {
  if (!canShoot) return;
  for (auto& flash : gunFireEffect)
    if (flash) flash->Stop(true);
  for (auto& flash : gunFireEffect)
    if (flash) flash->Play();
}

void CharacterBehaviour::ReadyToFight() {
  for (auto& ik : scriptIK)
    if (ik) ik->IKActivate = true;
  for (auto& a : anim)
    if (a) {
      victory_dances::Stop(*a);
      a->setBool("Aim", true);
    }
}

void CharacterBehaviour::Die() {
  if (Dead) return;
  Dead = true;
  if (colider) colider->setEnabled(false);
  // Bodies must stop being kinematic before the impulse, which would otherwise not move them. For
  // a shooter facing +z the impulse is (-10..10, 30, -10): up, backwards and to a random side.
  SetRigidbody(true);
  mb::Random& random = engine().random();
  const glm::vec3 forward = transform().forward();
  for (auto& body : rigidbodyModel)
    if (body)
      body->addImpulse(
          10.f * (random.range(-1.f, 1.f) * glm::vec3(1.f, 0.f, 0.f) - forward + glm::vec3(0.f, 3.f, 0.f)));
  for (auto& a : anim)
    if (a) a->setTrigger("Die");
  engine().scenes().destroy(&gameObject(), 1.5f);
}

void CharacterBehaviour::SetRigidbody(bool on) {
  for (auto& body : rigidbodyModel)
    if (body) {
      body->setUseGravity(on);
      body->setKinematic(!on);
    }
}
