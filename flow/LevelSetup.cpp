/*
 * Assembles the level progression object from authored data. The overload without assets passes on
 * the shared set; the other copies worlds, default waves and tuning into a new component, hangs
 * the endless cool-down under it and turns each recognised mode record into a game mode. The build
 * scope stays open until the return, so it covers all of these steps.
 */
#include "flow/LevelSetup.h"

#include <cmath>

#include "flow/DecorModel.h"
#include "flow/LevelAssets.h"
#include "flow/LevelManager_IDLE.h"
#include "monetization/TimerRewarded.h"
#include "platform/log.h"

Timer* CreateEndlessCooldown(mb::SceneManager& scenes, mb::GameObject& levels, float seconds) {
  mb::GameObject* go = scenes.create("TimerEndless", &levels.transform());
  TimerRewarded* timer = go->addComponent<TimerRewarded>();
  timer->timerNext.timerName = kEndlessTimerName;
  // Rounds to the nearest whole second, halves away from zero: 89.5 becomes 90.
  timer->secondsToCompleteEvent = static_cast<int>(std::lround(seconds));
  return timer;
}

LevelManager_IDLE* CreateLevelProgression(mb::SceneManager& scenes) {
  return CreateLevelProgression(scenes, LevelAssets::Shared());
}

LevelManager_IDLE* CreateLevelProgression(mb::SceneManager& scenes, LevelAssets& assets) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* go = scenes.create("LevelManager");
  LevelManager_IDLE* level = go->addComponent<LevelManager_IDLE>();
  // Only raw pointers are taken: the worlds stay owned by `assets`, which is why it must outlive
  // the scene.
  for (const auto& world : assets.worlds) level->listWorld.push_back(world.get());
  level->listWave = assets.defaultWaves;
  const LevelsData& tuning = assets.tuning;
  level->EndGame_LoopOnXLastLevels = tuning.EndGame_LoopOnXLastLevels;
  level->EndGame_IncrementPowerWave = tuning.EndGame_IncrementPowerWave;
  level->timingBetweenSpawn = tuning.timingBetweenSpawn;
  level->incrementUnitSpawn = tuning.incrementUnitSpawn;
  level->maxUnitSpawnSimultanus = tuning.maxUnitSpawnSimultanus;
  level->timerEndLess = CreateEndlessCooldown(scenes, *go, tuning.endlessCooldown);
  for (const GameModeData& data : tuning.listGameMode) {
    LevelManager_IDLE::GameMode mode;
    // An unknown name costs only its own entry; the modes after it are still added.
    if (!gameModeFromName(data.type, mode.type)) {
      mb::log::errorf("levels: unknown game mode '{}', left out", data.type);
      continue;
    }
    mode.colorFog = {data.colorFog[0], data.colorFog[1], data.colorFog[2], data.colorFog[3]};
    // The normal mode shows the world's own scenery, set with the world.
    if (mode.type == LevelManager_IDLE::TypeGame::Endless)
      mode.listObj.emplace_back(BuildEndlessArena(scenes));
    level->listGameMode.push_back(mode);
  }
  return level;
}
