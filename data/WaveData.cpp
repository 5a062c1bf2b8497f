/*
 * Scores a wave in one pass; 10 life points at level 3 add 30 to the total.
 */
#include "data/WaveData.h"

WavePower CalculateWavePower(const WaveData& wave) {
  WavePower power;
  float depth = 0.f;
  for (const WaveEnemyData& e : wave.enemies) {
    power.totalHP += e.lifePoints * static_cast<float>(e.lifeLevel);
    if (e.z > depth) depth = e.z;
  }
  power.intensity = power.totalHP / depth;
  return power;
}
