#pragma once
// The sniper: a shot that lands at once, or with ShootInLine one that pierces every enemy on
// its line until a shielded one stops it, with a tracer to where it stopped.
#include <vector>

#include "combat/Unit.h"
#include "platform/physics.h"

class EnemyBehaviour;

class Unit_Sniper : public Unit {
 public:
  bool ShootInLine = false;
  std::vector<mb::RaycastHit> colidEnemy;  // the last shot's line, nearest first
  mb::Ref<EnemyBehaviour> enemy;
  std::vector<mb::Ref<EnemyBehaviour>> listEnemyTouch;  // hit by the last shot, in order

  void Init() override;
  void Shoot() override;

  static constexpr float kLineRadius = 0.25f;
  static constexpr float kLineBeyondRange = 5.f;  // the bullet flies on past the range
  static constexpr float kTracerSeconds = 0.2f;
};
