#pragma once
// The authored data of the progression turned into the game's objects: the worlds with their
// scenery and wave templates, the default wave list, and the tuning. Worlds are assets that
// live for the whole run, across scene loads.
#include <memory>
#include <string_view>
#include <vector>

#include "data/LevelsData.h"
#include "data/WaveData.h"
#include "flow/WaveTemplate.h"
#include "flow/WorldScript.h"

struct LevelAssets {
  std::vector<std::unique_ptr<WorldScript>> worlds;
  std::vector<WaveTemplate> defaultWaves;
  LevelsData tuning;

  // Reads `levelsFile` and the files it names from the assets folder; a bad entry is one log
  // line and a safe default (or is left out).
  static std::unique_ptr<LevelAssets> Load(std::string_view levelsFile = "levels.json");
  // The game's own assets, loaded on first use.
  static LevelAssets& Shared();
};

// A wave record with its power measured; `where` names it in log lines.
WaveRecord ToWaveRecord(const WaveData& data, std::string_view where);
