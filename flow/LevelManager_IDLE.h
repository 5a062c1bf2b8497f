#pragma once
// The level progression: level number, worlds, the wave of each level, the game modes and
// the endless spawner. Everything it knows comes back from the preference store at every
// scene load; a won level writes the next one there.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "economy/Timer.h"
#include "flow/LevelManager.h"
#include "flow/WaveScript.h"
#include "flow/WaveTemplate.h"
#include "flow/WorldScript.h"
#include "platform/ui.h"

class UIController;

class LevelManager_IDLE : public LevelManager {
 public:
  enum class TypeGame : int { Normal = 0, Endless = 1, World = 2 };

  struct GameMode {
    TypeGame type = TypeGame::Normal;
    std::vector<mb::Ref<mb::GameObject>> listObj;  // shown while the mode is on screen
    glm::vec4 colorFog{0.7f, 0.8f, 0.9f, 1.f};
  };

  // What the progression asked the screens to show, counted so a run can tell.
  struct ScreenRequests {
    int popUpWorld = 0;
    int lastPopUpWorld = -1;  // world index of the last new-world pop-up
    int roadMap = 0;
    int endLessScreen = 0;
    int notificationEndLess = 0;
    int lastTutoMenuStep = 0;
  };

  static constexpr const char* Key_WorldIndex = "Key_WorldIndex";
  static constexpr const char* Key_LevelIndex = "Key_LevelIndex";
  static constexpr const char* Key_LevelIndexDefault = "Key_LevelIndexDefault";
  static constexpr const char* Key_LastWorldDisplay = "Key_LastWorldDisplay";
  static constexpr const char* Key_ENDLESSStart = "Key_StartENDLESS";
  static constexpr const char* Key_BestScoreENDLESS = "Key_BESTSCORE_Endless";
  static constexpr const char* Key_WorldRandom = "WorldRandom";
  static constexpr const char* Key_EndlessCount = "LM_EndlessCount";
  static constexpr const char* Key_FirstEndless = "FirstEndless";
  static constexpr const char* Key_FirstTimeFinishEndless = "FirstTimeFinishEndless";

  mb::Ref<UIController> uiC;
  std::vector<WaveTemplate> listWave;  // the default list, once a world's own waves are used up
  mb::Ref<WaveScript> currentWave;
  WorldScript* currentWorld = nullptr;
  int indexWorld = 0;
  int indexLevel = 1;         // 1 .. currentWorld->countWaveWorld
  int indexLevelDefault = 0;  // next entry of listWave
  bool defaultWave = false;
  std::vector<mb::Ref<mb::Text>> textWave;
  int EndGame_LoopOnXLastLevels = 5;
  int EndGame_IncrementPowerWave = 100;
  bool maxWorldReach = false;
  std::vector<WorldScript*> listWorld;  // authored assets, alive for the whole run
  std::vector<GameMode> listGameMode;
  std::optional<GameMode> currentMode;
  std::map<TypeGame, GameMode> DicoGameMode;
  bool incrementPower = false;
  float bossPowerTarget = 0.f;     // a replayed boss level's power to reach, 0 for none
  float timingBetweenSpawn = 2.f;  // seconds
  float incrementUnitSpawn = 0.5f;
  float maxUnitSpawnSimultanus = 6.f;
  float currentUnitSpawnLVL = 0.f;
  int currentLVLUnitEndless = 1;
  float minUnit = 0.f;
  // Past the last life level an endless batch grows by one enemy and each of its enemies has
  // this many times the life of the batch before: bigger batches alone let a strong army hold
  // the road for ever while the crowd swells into the thousands, and the run must end.
  float endlessLifeGrowth = 1.15f;
  float endlessLifeFactor = 1.f;  // the current batches' life multiplier
  // The cool-down between two endless runs: a persisted wall-clock countdown (timer file
  // "Endless") whose display replaces the menu's endless start control while it runs.
  mb::Ref<Timer> timerEndLess;
  int BestScoreEndless = 0;
  mb::Ref<mb::Text> bestScoreText;
  std::optional<WaveTemplate> waveDebug;
  bool debugWave = false;
  mb::Ref<mb::Text> debugWaveText;  // shows the wave's name when set
  TypeGame currentModeType = TypeGame::Normal;
  mb::Ref<mb::GameObject> decorInstance;
  ScreenRequests asked;

  void StartLevel();
  void SetWorld();
  void SetGameMode(TypeGame type);
  void GoToNormal();
  void GoToEndLess();
  void StartWave(bool endless);
  const WaveTemplate* GetWaveWorld();
  const WaveTemplate* GetWaveInList();
  void InvokeUnit();
  void StopEndless();
  bool CheckBestScoreEndless(int newScore);
  WorldScript* GetNextWorld() const;
  // Empty when there is no next world to show.
  std::string GetNextWorldSprite() const;
  void LevelUp() override;
  void LevelDown();

 protected:
  void Awake() override;

 private:
  void InitGameMode();
  void StartEndlessWave();
  UIController* ui() const;
  // Stored "Key_LastWorldDisplay", read as 0 when it names no world of the list.
  int LastWorldDisplayed() const;
};

std::string_view gameModeName(LevelManager_IDLE::TypeGame type);
bool gameModeFromName(std::string_view name, LevelManager_IDLE::TypeGame& out);
