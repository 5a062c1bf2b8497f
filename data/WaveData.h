#pragma once
// Authored waves: each enemy at its start place inside the wave, with its life and coins.
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

struct WaveEnemyData {
  std::string type = "Normal";
  float x = 0.f;  // across the road, about -3 .. 3
  float z = 0.f;  // behind the wave's origin; enemies walk toward -z
  int lifeLevel = 1;
  float lifePoints = 10.f;
  float coins = 1.f;
  float bulk = 1.f;  // model width: brutes and bosses are wider
  // The class the enemy carries ("Enemy_Hydra", "TankBOSS", ...); empty: its type's usual one.
  std::string behaviour;
  float shield = 0.f;  // a shield bearer's shield life; 0: the usual 30
  float timer = 0.f;   // a boss's countdown in seconds; 0: the usual 12
};
MB_JSON_RECORD(WaveEnemyData, type, x, z, lifeLevel, lifePoints, coins, bulk, behaviour, shield, timer)

struct WaveData {
  std::string name;
  std::string typeWave = "Normal";  // Normal, Hard, Bonus or Boss
  std::vector<WaveEnemyData> enemies;
};
MB_JSON_RECORD(WaveData, name, typeWave, enemies)

// A file holding a list of waves (the default list).
struct WaveListData {
  std::vector<WaveData> waves;
};
MB_JSON_RECORD(WaveListData, waves)

// Power of an authored wave, as the live wave measures it: total life (life points × life
// level) over the depth of the wave (its farthest enemy's z).
struct WavePower {
  float totalHP = 0.f;
  float intensity = 0.f;
};
WavePower CalculateWavePower(const WaveData& wave);
