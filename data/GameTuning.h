#pragma once
// The game controller's authored numbers (assets/game.json).
#include <string>
#include <vector>

#include "platform/json.h"

struct SpeedRecord {
  std::string nameSpeed = "x1";
  float valueSpeed = 1.f;
};
MB_JSON_RECORD(SpeedRecord, nameSpeed, valueSpeed)

struct GameTuning {
  int InitLifeCount = 10;
  float timerGameOver = 2.f;
  float timerSuccess = 1.5f;
  float timerTransiCamFight = 1.2f;
  int killNeededForNukeStart = 25;
  int lvlTutoNuke = 4;
  int lvlUnlockEndLess = 8;
  int lvlUnlockUpgradeHero = 5;
  float lvlDisplayLock = 2.f;
  std::vector<SpeedRecord> speedList{{"x1", 1.f}, {"x2", 2.f}};
};
MB_JSON_RECORD(GameTuning, InitLifeCount, timerGameOver, timerSuccess, timerTransiCamFight,
               killNeededForNukeStart, lvlTutoNuke, lvlUnlockEndLess, lvlUnlockUpgradeHero, lvlDisplayLock,
               speedList)

// The tuning from `relative` under the assets folder; a missing or malformed file is one log
// line and the defaults above. A speed list that is empty or whose first entry is not 1 is
// corrected (an attempt starts at normal speed).
GameTuning LoadGameTuning(const char* relative = "game.json");
