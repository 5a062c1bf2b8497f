/*
 * Reads the game tuning and repairs what an attempt needs to start: a first speed of 1 and at
 * least one life.
 */
#include "data/GameTuning.h"

#include "platform/assets.h"
#include "platform/log.h"

GameTuning LoadGameTuning(const char* relative) {
  GameTuning tuning;
  mb::assets::readRecord(relative, tuning);
  if (tuning.speedList.empty()) {
    mb::log::error("game.json: speedList is empty; using x1");
    tuning.speedList = {{"x1", 1.f}};
  } else if (tuning.speedList.front().valueSpeed != 1.f) {
    // Only the value changes: {"x2", 2} in first place keeps its name and runs at 1.
    mb::log::error("game.json: the first speed must be 1; corrected");
    tuning.speedList.front().valueSpeed = 1.f;
  }
  if (tuning.InitLifeCount < 1) {
    mb::log::error("game.json: InitLifeCount must be at least 1; using 10");
    tuning.InitLifeCount = 10;
  }
  return tuning;
}
