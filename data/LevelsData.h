#pragma once
// Tuning of the level progression: where its worlds and default waves are, the end-game
// strengthening, the endless spawner and the game modes.
#include <array>
#include <string>
#include <vector>

#include "platform/json.h"

struct GameModeData {
  std::string type;  // Normal or Endless
  std::array<float, 4> colorFog{0.7f, 0.8f, 0.9f, 1.f};
};
MB_JSON_RECORD(GameModeData, type, colorFog)

struct LevelsData {
  std::vector<std::string> worlds;  // files under assets/, in world order
  std::string defaultWaves;         // file of the default wave list
  int EndGame_LoopOnXLastLevels = 5;
  int EndGame_IncrementPowerWave = 100;
  float timingBetweenSpawn = 2.f;  // seconds
  float incrementUnitSpawn = 0.5f;
  float maxUnitSpawnSimultanus = 6.f;
  float endlessCooldown = 300.f;  // seconds between two endless runs
  std::vector<GameModeData> listGameMode;
};
MB_JSON_RECORD(LevelsData, worlds, defaultWaves, EndGame_LoopOnXLastLevels, EndGame_IncrementPowerWave,
               timingBetweenSpawn, incrementUnitSpawn, maxUnitSpawnSimultanus, endlessCooldown, listGameMode)
