#pragma once
// Authored worlds: look, length, hand-made waves, boss wave and enemy skins of each world.
#include <array>
#include <string>
#include <vector>

#include "data/WaveData.h"
#include "platform/json.h"

// The scenery of a world: its ground and road colours and how many optional obstacles it has.
struct DecorData {
  std::array<float, 3> ground{0.55f, 0.72f, 0.38f};
  std::array<float, 3> road{0.76f, 0.66f, 0.48f};
  int obstacles = 6;
};
MB_JSON_RECORD(DecorData, ground, road, obstacles)

// How one kind of enemy looks in this world.
struct EnemySkinData {
  std::string type = "Normal";
  std::array<float, 4> skin{0.55f, 0.72f, 0.42f, 1.f};
  std::array<float, 4> dark{0.2f, 0.17f, 0.16f, 1.f};
};
MB_JSON_RECORD(EnemySkinData, type, skin, dark)

struct WorldData {
  std::string
      worldID;        // Desert, Twin_Bridge, Warzone, Snow, Paradise_Island, Volcano, Big_Bridge, Grass_lake
  std::string icone;  // sprite name
  std::string nameWorld;
  std::array<float, 4> colorFog{0.7f, 0.8f, 0.9f, 1.f};
  int Difficulty = 5;
  int countWaveWorld = 10;
  DecorData decor;
  std::vector<WaveData> listWaves;
  WaveData bossLevel;  // no enemies: the world has no boss wave
  std::vector<EnemySkinData> unitSkins;
};
MB_JSON_RECORD(WorldData, worldID, icone, nameWorld, colorFog, Difficulty, countWaveWorld, decor, listWaves,
               bossLevel, unitSkins)
