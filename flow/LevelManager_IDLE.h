#pragma once
// The level progression: level number, worlds, the wave of each level, the game modes and
// the endless spawner.
#include "flow/LevelManager.h"
#include "flow/WaveScript.h"
#include "flow/WorldScript.h"

class LevelManager_IDLE : public LevelManager {
 public:
  enum class TypeGame : int { Normal = 0, Endless = 1, World = 2 };

  mb::Ref<WaveScript> currentWave;
  WorldScript* currentWorld = nullptr;
  int indexWorld = 0;
  int indexLevel = 1;
  int indexLevelDefault = 0;
  bool defaultWave = false;
  bool maxWorldReach = false;
  int BestScoreEndless = 0;
  TypeGame currentModeType = TypeGame::Normal;

  void StartLevel();
  void StartWave(bool endless);
  void LevelUp() override;
  void StopEndless();
  bool CheckBestScoreEndless(int newScore);
  void GoToNormal();
  void GoToEndLess();
  void LevelDown();
};
