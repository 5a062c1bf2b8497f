#pragma once
// The ray gun: it charges for `cooldownDuration` seconds, then for `laserDuration` seconds
// sweeps a beam that passes through every enemy on its line, hitting them all on each beat of
// its cadence. Unless it may switch targets, it locks on where its target stood when the
// burst began and holds the pose (the animation frozen) until the burst ends.
#include <vector>

#include <glm/glm.hpp>

#include "combat/IKRailgun.h"
#include "combat/LaserBeamController.h"
#include "combat/Unit_Premium.h"
#include "platform/effects.h"
#include "platform/physics.h"

class EnemyBehaviour;

class Unit_Railgun : public Unit_Premium {
 public:
  static constexpr float kBeamRadius = 0.5f;

  bool canSwitchTarget = false;
  float cooldownDuration = 2.f;
  float laserDuration = 1.f;
  mb::Ref<LaserBeamController> laserBeamController;
  mb::Ref<mb::ParticleSystem> laserImpact;  // detached from the unit: it stays where the beam ends
  mb::Ref<mb::ParticleSystem> cooldownEffect;
  mb::Ref<IKRailgun> iKRailgun;
  std::vector<mb::RaycastHit> enemyCollidersFront;
  bool isReadyToFight = false;
  bool isShooting = false;  // the burst's shot sound has been started
  mb::Ref<EnemyBehaviour> enemy;
  std::vector<mb::Ref<EnemyBehaviour>> listEnemyTouch;  // hit by the last shot, nearest first
  float cooldownElapsedTime = 0.f;
  float laserElapsedTime = 0.f;
  bool targetLocked = false;
  glm::vec3 lockedTarget{0.f};

  void Init() override;
  void Shoot() override;
  void ReadyToFight() override;
  void Die() override;
  void LockTarget();
  // Inside a burst: charged, and the burst not yet over.
  bool InFiringWindow() const;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Equip();
  void HideBeam();
  void EndBurst();
  bool equipped_ = false;
};
