/*
 * Makes a drone that shoots like other shooters and drifts toward a spot near its target.
 * BuildDrone copies the stats, hangs the flying model and its muzzle under the root and sets a
 * visual bolt; Init readies it; Update lets the base choose and shoot before it moves. Damage is
 * dealt directly in Shoot, so the bolt is only for show.
 */
#include "combat/DroneScript.h"

#include <algorithm>

#include "combat/ArmyProjectiles.h"
#include "combat/CombatEffects.h"
#include "combat/DroneRig.h"
#include "combat/ObjUnitScript.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"

void DroneScript::InitData() {
  currentRange = rangeInit;
  currentFireRate = fireRateInit;
  currentDamage = damageInit;
}

void DroneScript::Init() {
  CharacterBehaviour::Init();
  // The base Init applies starting stats for the hero only, so InitData does it for the drone.
  InitData();
  ReadyToFight();
}

void DroneScript::Update() {
  CharacterBehaviour::Update();
  if (Dead) return;
  mb::Transform* target = current_Transform_Target.get();
  if (!target) return;
  mb::Random& random = engine().random();
  // The offset is rolled once per new target and kept in world axes, so the spot follows the
  // enemy's position but not its later turns.
  if (target != lastTarget.get()) {
    lastTarget = target;
    offSetTarget = target->right() * random.range(kSideways.x, kSideways.y) +
                   target->forward() * random.range(kAhead.x, kAhead.y);
  }
  mb::Transform& t = transform();
  glm::vec3 goal = target->position() + offSetTarget;
  goal.y = t.position().y;
  // At speed 2 a 0.05 s frame covers 0.1 of the remaining way, so the drone slows as it nears; the
  // clamp keeps a frame longer than half a second from overshooting.
  const float share = std::clamp(speedDrone * engine().time().deltaTime(), 0.f, 1.f);
  t.setPosition(t.position() + (goal - t.position()) * share);
}

void DroneScript::Shoot() {
  if (EnemyBehaviour* target = current_Target.get()) target->GetHit(currentDamage);
  CharacterBehaviour::Shoot();
}

mb::GameObject* BuildDrone(mb::SceneManager& scenes, const DroneData& data) {
  mb::GameObject* root = scenes.create("Drone");
  auto* drone = root->addComponent<DroneScript>();
  drone->speedDrone = data.speedDrone;
  drone->rangeInit = data.rangeInit;
  drone->fireRateInit = data.fireRateInit;
  drone->damageInit = data.damageInit;
  drone->InitData();
  // The drone's point stays at its operator's height; the machine flies above it.
  mb::GameObject* flying = DroneRig::build(scenes, data.color, &root->transform());
  flying->transform().setLocalPosition({0.f, data.hoverHeight, 0.f});
  flying->transform().setLocalScale(glm::vec3(data.modelScale));
  // Its animator only hovers: it takes no aiming parameters, so the shooter does not drive it.
  drone->ObjectLookAt.emplace_back(flying->addComponent<ObjUnitScript>());
  mb::Transform* eye =
      flying->getComponent<mb::Animator>() ? flying->getComponent<mb::Animator>()->bone("eye") : nullptr;
  // Without an eye bone the muzzle hangs from the model itself.
  mb::GameObject* muzzle = scenes.create("PivotShoot", eye ? eye : &flying->transform());
  muzzle->transform().setLocalPosition({0.f, 0.f, 0.1f});
  drone->pivotShoot.emplace_back(&muzzle->transform());
  drone->gunFireEffect.emplace_back(CombatEffects::AddMuzzleFlash(scenes, muzzle->transform()));
  // Its shots are seen as short bolts from the eye.
  drone->fakeShoot = true;
  drone->projectile = MakeProjectileTemplate(ArmyProjectiles::DroneBolt());
  return root;
}

DroneTemplate MakeDroneTemplate(const DroneData& data) {
  return DroneTemplate(data, [](mb::SceneManager& s, const DroneData& d) { return BuildDrone(s, d); });
}
