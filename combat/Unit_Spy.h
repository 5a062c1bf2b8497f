#pragma once
// The spy: when the fight begins it throws a bag ahead of it that unfolds into a turret, then
// shoots like a plain soldier. Its turrets live as long as it does.
#include <vector>

#include <glm/glm.hpp>

#include "combat/Turrel.h"
#include "combat/Unit_Premium.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/tween.h"

class Unit_Spy : public Unit_Premium {
 public:
  TurrelTemplate TurrelToSpawn;
  std::vector<mb::Ref<Turrel>> currentTurrel;
  mb::Ref<mb::GameObject> bagTurrel;  // held in the spy's hand until thrown; may be absent
  mb::Ref<mb::ParticleSystem> poffCreationTurret;

  void Shoot() override;
  // Starts the throw; the throw's release (ThrowBox) makes the spy ready to shoot.
  void ReadyToFight() override;
  void Die() override;
  // Where the turret goes, the bag's flight there (or the turret at once without a bag),
  // then the spy's own readiness.
  void ThrowBox();
  // The spot a turret lands on: ahead by 2 to 2.5 plus the range the spy has gained over its
  // initial one, and up to 1 to either side.
  glm::vec3 TurretSpot();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The bag, the puff and the turret template, made once the soldier's model exists.
  void Equip();
  void SpawnTurrel(glm::vec3 spot);
  bool equipped_ = false;
  mb::TweenHandle bagFlight_;
};
