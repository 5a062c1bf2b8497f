#pragma once
// The flamethrower: three jets of fire (toward the target and 10° to either side) burn every
// enemy on them up to the first shielded one, with a looping roar while they touch enemies.
#include <vector>

#include "combat/Unit_Premium.h"
#include "platform/effects.h"
#include "platform/physics.h"

class EnemyBehaviour;

class Unit_Flamethrower : public Unit_Premium {
 public:
  static constexpr float kJetRadius = 0.25f;
  static constexpr float kSideJetDegrees = 10.f;

  std::vector<mb::RaycastHit> enemyCollidersFront;
  std::vector<mb::RaycastHit> enemyCollidersRight;
  std::vector<mb::RaycastHit> enemyCollidersLeft;
  mb::Ref<EnemyBehaviour> enemy;
  std::vector<mb::Ref<EnemyBehaviour>> listEnemyTouch;  // of the last shot, in jet order
  bool isShooting = false;                              // the fire sound loop is running
  // The cone of flame from the nozzle, burning while the sound loop runs.
  mb::Ref<mb::ParticleSystem> flameJet;

  void Shoot() override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Equip();
  void StopFire();
  bool equipped_ = false;
};

// The flame's look: a cone of licking fire along the emitter's forward, `reach` units long.
void LookLikeFlame(mb::ParticleSystem& ps, float reach);
