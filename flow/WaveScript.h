#pragma once
// A wave: the root of a group of enemies placed at their start positions.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

class EnemyBehaviour;

class WaveScript : public mb::Component {
 public:
  enum class WaveType : int { Normal = 0, Hard = 1, Bonus = 2, Boss = 3 };

  std::vector<mb::Ref<EnemyBehaviour>> listEnemies;
  WaveType typeWave = WaveType::Normal;
  float WaveTotalHP = 0.f;
  float WaveIntensity = 0.f;

  void InitEnemies(bool lifeBarOn);
  void GetEnemiesInChildren();
};
