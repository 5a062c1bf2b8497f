/*
 * Releases the drones when the fight starts and destroys them when the operator dies or is itself
 * destroyed, with listDrone linking the two ends.
 */
#include "combat/Unit_DroneOperator.h"

#include "platform/engine.h"
#include "platform/log.h"

void Unit_DroneOperator::Shoot() { mb::log::error("Dont Shoot"); }

void Unit_DroneOperator::ReadyToFight() {
  SpawnDrones();
  Unit::ReadyToFight();
}

void Unit_DroneOperator::SpawnDrones() {
  if (!drone_Template.valid()) return;
  mb::SceneManager& scenes = engine().scenes();
  const glm::vec3 at = transform().position();
  for (int i = 0; i < countDrones; ++i) {
    glm::vec3 p = at + engine().random().insideUnitSphere() * kReleaseRadius;
    // Keeps only the sideways scatter: an offset of (0.5, 0.8, 0) puts the drone 1.5 units aside
    // at the operator's height.
    p.y = at.y;
    mb::GameObject* go = drone_Template.instantiate(scenes, p, glm::quat(1.f, 0.f, 0.f, 0.f));
    DroneScript* drone = go ? go->getComponent<DroneScript>() : nullptr;
    if (!drone) continue;
    drone->Init();
    listDrone.emplace_back(drone);
  }
}

void Unit_DroneOperator::RemoveDrones() {
  for (const mb::Ref<DroneScript>& drone : listDrone)
    if (DroneScript* d = drone.get()) engine().scenes().destroy(&d->gameObject());
  // Emptied so that OnDestroy after Die finds nothing left to destroy.
  listDrone.clear();
}

void Unit_DroneOperator::Die() {
  RemoveDrones();
  Unit::Die();
}

void Unit_DroneOperator::OnDestroy() {
  RemoveDrones();
  Unit::OnDestroy();
}
