#pragma once
// The drone operator: aims but never fires; at the start of its fight it releases its drones,
// which fight until it dies.
#include <vector>

#include "combat/DroneScript.h"
#include "combat/Unit.h"

class Unit_DroneOperator : public Unit {
 public:
  int countDrones = 1;
  DroneTemplate drone_Template;
  std::vector<mb::Ref<DroneScript>> listDrone;

  void Shoot() override;
  void ReadyToFight() override;
  void Die() override;

  void SpawnDrones();

  static constexpr float kReleaseRadius = 3.f;  // world units about the operator

 protected:
  // Sold or merged away in the middle of a fight: its drones go with it.
  void OnDestroy() override;

 private:
  void RemoveDrones();
};
