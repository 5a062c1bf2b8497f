#pragma once
// A wave: the root of a group of enemies placed at their start positions, its power measure
// and its strengthening toward a target power.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

class EnemyBehaviour;

class WaveScript : public mb::Component {
 public:
  enum class WaveType : int { Normal = 0, Hard = 1, Bonus = 2, Boss = 3 };

  std::vector<mb::Ref<EnemyBehaviour>> listEnemies;
  WaveType typeWave = WaveType::Normal;
  float WaveTotalHP = 0.f;    // sum of life points × life level
  float WaveIntensity = 0.f;  // WaveTotalHP per unit of wave depth
  // Working buckets of the strengthening, one per life level (index = level - 1).
  std::vector<std::vector<mb::Ref<EnemyBehaviour>>> ListLevelEnemy;

  void InitEnemies(bool lifeBarOn);
  void GetEnemiesInChildren();
  void CalculateWavePower();
  // Raises the weakest enemies one level at a time until the wave reaches `powerToReach`.
  void IncrementPower(float powerToReach);
  // Raises the first enemy of the lowest non-empty bucket; false when none can rise.
  bool LVLUPOneEnemie();
};
