/*
 * Drives the progression through worlds, levels and the endless mode. StartLevel restores the
 * world, the level within it and the game mode from stored values; StartWave picks a wave
 * template, instantiates it, raises its power when needed and gives it to the EnemiesManager.
 * LevelUp and LevelDown store new world and level indices without changing the loaded ones, which
 * follow when SetWorld next reads them. Three counters run side by side: CurrentLevelIndex over
 * the whole game, indexLevel from 1 within the world, and indexLevelDefault from 0 in the default
 * list. The counters in asked record screen requests even when no UIController exists.
 */
#include "flow/LevelManager_IDLE.h"

#include <algorithm>
#include <climits>
#include <string>

#include "enemies/EnemiesManager.h"
#include "flow/DecorScript.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "screens/UIController.h"
#include "settings/StoreFlags.h"
#include "settings/StoredValue.h"
#include "settings/VibrationManager.h"

using mb::PlayerPrefs;

void LevelManager_IDLE::Awake() {
  LevelManager::Awake();
  for (const GameMode& mode : listGameMode) {
    for (const mb::Ref<mb::GameObject>& obj : mode.listObj)
      if (obj) obj->setActive(false);
    // emplace keeps the first entry of a type. A repeated one is logged and dropped, though its
    // objects have already been hidden above.
    if (!DicoGameMode.emplace(mode.type, mode).second)
      mb::log::error("Game mode " + std::string(gameModeName(mode.type)) + " is listed twice");
  }
  // Once this flag is stored, the worlds have been played through in order and later ones are
  // drawn at random.
  maxWorldReach = ReadFlag(Key_WorldRandom, false);
}

// With nothing stored this gives 0, the first world. The inner max keeps the upper bound at 0 when
// the list is empty.
int LevelManager_IDLE::LastWorldDisplayed() const {
  return ReadStoredInt(Key_LastWorldDisplay, 0, 0, std::max(static_cast<int>(listWorld.size()) - 1, 0),
                       OutOfRange::Default);
}

// Falls back to the current instance when the cached reference is empty, as it is before
// StartLevel has run.
UIController* LevelManager_IDLE::ui() const { return uiC ? uiC.get() : UIController::Instance.get(); }

void LevelManager_IDLE::StartLevel() {
  uiC = UIController::Instance;
  const std::string label = "第 " + std::to_string(CurrentLevelIndex) + " 关";
  for (const mb::Ref<mb::Text>& text : textWave)
    if (text) text->setText(label);
  // Must come before the road map and the game mode: it sets currentWorld and indexLevel for the
  // first and registers the Normal mode for the second.
  SetWorld();
  asked.roadMap += 1;
  if (UIController* screens = ui()) screens->InitRoadMap(currentWorld, indexLevel, GetNextWorldSprite());
  InitGameMode();
  BestScoreEndless = ReadStoredInt(Key_BestScoreENDLESS, 0, 0, INT_MAX);
  if (EnemiesManager* enemies = EnemiesManager::instance.get()) enemies->maxKillEndLess = BestScoreEndless;
  if (bestScoreText) bestScoreText->setText(std::to_string(BestScoreEndless));
}

void LevelManager_IDLE::SetWorld() {
  if (listWorld.empty()) {
    mb::log::error("SetWorld : no world in the list");
    return;
  }
  const int count = static_cast<int>(listWorld.size());
  indexWorld = ReadStoredInt(Key_WorldIndex, 0, 0, count - 1);
  currentWorld = listWorld[static_cast<size_t>(indexWorld)];
  currentWorld->Init();

  // One scenery at a time, even if the world is set again.
  if (mb::GameObject* old = decorInstance.get()) gameObject().scenes().destroy(old);
  decorInstance = currentWorld->decorWorld.instantiate(gameObject().scenes());
  if (mb::GameObject* decor = decorInstance.get()) {
    if (DecorScript* script = decor->getComponent<DecorScript>())
      script->ActivateDecor(currentWorld->worldID);
    // Created hidden. The scenery is listed in the Normal mode's objects, so SetGameMode shows it
    // when that mode is entered.
    decor->setActive(false);
  }
  GameMode normal;
  normal.type = TypeGame::Normal;
  if (decorInstance) normal.listObj.push_back(decorInstance);
  normal.colorFog = currentWorld->colorFog;
  // Replaces any Normal mode registered in Awake. currentMode is a copy, so the new entry takes
  // effect at the next SetGameMode call.
  DicoGameMode[TypeGame::Normal] = normal;

  if (EnemiesManager* enemies = EnemiesManager::instance.get()) enemies->SetDicoSkin(*currentWorld);

  indexLevel = ReadStoredInt(Key_LevelIndex, 1, 1, std::max(currentWorld->countWaveWorld, 1));
  // With nothing stored, the default list follows the level number: level 1 takes entry 0, level 8
  // takes entry 7.
  indexLevelDefault = ReadStoredInt(Key_LevelIndexDefault, CurrentLevelIndex - 1, 0, kMaxLevel);
  // The boss level plays its own wave even past the world's hand-made ones.
  defaultWave = indexLevel > static_cast<int>(currentWorld->listWaves.size()) &&
                !(indexLevel == currentWorld->countWaveWorld && currentWorld->bossLevel);
}

void LevelManager_IDLE::InitGameMode() {
  mb::PrefsBatch batch;
  // StartEndlessWave stores this flag, so the first start after an endless run comes back in
  // endless mode with its screen. Clearing it below makes the start after that a normal one.
  if (ReadFlag(Key_ENDLESSStart, false)) {
    if (!ReadFlag(Key_FirstTimeFinishEndless, false)) {
      asked.notificationEndLess += 1;
      if (UIController* screens = ui()) screens->DisplayNotificationEndLess(true);
      WriteFlag(Key_FirstTimeFinishEndless, true);
    }
    SetGameMode(TypeGame::Endless);
    asked.endLessScreen += 1;
    if (UIController* screens = ui()) screens->DisplayEndLessScreen();
    WriteFlag(Key_ENDLESSStart, false);
  } else {
    SetGameMode(TypeGame::Normal);
  }
}

void LevelManager_IDLE::SetGameMode(TypeGame type) {
  const auto found = DicoGameMode.find(type);
  // An unregistered mode changes nothing: the current mode stays active with its objects shown.
  if (found == DicoGameMode.end()) {
    mb::log::error("SetGameMode : no game mode " + std::string(gameModeName(type)));
    return;
  }
  // The old mode's objects are hidden before the new ones are shown, so an object listed in both
  // ends up visible.
  if (currentMode)
    for (const mb::Ref<mb::GameObject>& obj : currentMode->listObj)
      if (obj) obj->setActive(false);
  currentMode = found->second;
  currentModeType = type;
  for (const mb::Ref<mb::GameObject>& obj : currentMode->listObj)
    if (obj) obj->setActive(true);
  mb::RenderSettings::current().fogColor = glm::vec3(currentMode->colorFog);

  // Announces a world once, on its first level. The stored index defaults to 0, so a new player
  // starting in world 0 gets no pop-up, while reaching world 1 differs from 0 and shows it.
  if (currentWorld && LastWorldDisplayed() != indexWorld && indexLevel == 1) {
    asked.popUpWorld += 1;
    asked.lastPopUpWorld = indexWorld;
    if (UIController* screens = ui()) screens->DisplayPopUPWorld(*currentWorld, maxWorldReach);
    PlayerPrefs::SetInt(Key_LastWorldDisplay, indexWorld);
  }
}

void LevelManager_IDLE::GoToNormal() {
  VibrationManager::VibrateMedium();
  SetGameMode(TypeGame::Normal);
}

void LevelManager_IDLE::GoToEndLess() {
  // The tutorial step belongs to the first visit only, and the flag is stored before the step is
  // shown.
  if (!ReadFlag(Key_FirstEndless, false)) {
    WriteFlag(Key_FirstEndless, true);
    asked.lastTutoMenuStep = 9;
    if (UIController* screens = ui()) screens->DisplayTuToMenuStep(9);
  }
  VibrationManager::VibrateMedium();
  SetGameMode(TypeGame::Endless);
}

void LevelManager_IDLE::StartWave(bool endless) {
  if (endless) {
    StartEndlessWave();
    return;
  }
  EnemiesManager* enemies = EnemiesManager::instance.get();
  if (!enemies) {
    mb::log::error("StartWave : no enemy registry in the scene");
    return;
  }
  if (currentWorld) enemies->SetOptiSkin(*currentWorld);
  // Both are cleared before the wave is chosen, because GetWaveWorld and GetWaveInList set them as
  // a side effect and a value left from the previous wave would raise this one.
  incrementPower = false;
  bossPowerTarget = 0.f;
  const WaveTemplate* chosen = debugWave && waveDebug ? &*waveDebug : GetWaveWorld();
  // The reason has already been logged by GetWaveInList.
  if (!chosen) return;

  mb::GameObject* go = chosen->instantiate(gameObject().scenes());
  if (!go) {
    mb::log::error("StartWave : the wave template builds nothing");
    return;
  }
  if (enemies->SpawnMesh) go->transform().setPosition(enemies->SpawnMesh->transform().position());
  currentWave = go->getComponent<WaveScript>();
  if (!currentWave) {
    mb::log::error("StartWave : the wave template has no WaveScript");
    return;
  }
  // Only GetWaveInList sets this, and only with a non-empty list, so back() is valid here. With 20
  // default waves, a step of 5 and level 23, the target is the last entry's intensity plus 5 × 3 =
  // 15.
  if (incrementPower) {
    const int n = static_cast<int>(listWave.size());
    // The level's excess over the list, in whole power steps, on top of the last entry's power.
    // (In float: a level far past the list must not overflow the product.)
    const float extra =
        static_cast<float>(EndGame_IncrementPowerWave) * static_cast<float>(CurrentLevelIndex - n);
    currentWave->IncrementPower(listWave.back().record.WaveIntensity + extra);
  } else if (bossPowerTarget > 0.f) {
    currentWave->CalculateWavePower();
    currentWave->IncrementPower(bossPowerTarget);
  }
  enemies->Spawn(*currentWave);
  if (debugWaveText) debugWaveText->setText(go->name());
}

const WaveTemplate* LevelManager_IDLE::GetWaveWorld() {
  if (!currentWorld) SetWorld();
  if (!currentWorld) return GetWaveInList();
  // Counts the levels of the worlds before this one. With worlds of 5 and 6 levels, level 2 of the
  // second world is 5 + 2 = 7: at CurrentLevelIndex 7 this is the first pass, at 20 it is a
  // replay.
  int before = 0;
  for (int i = 0; i < indexWorld && i < static_cast<int>(listWorld.size()); ++i)
    before += listWorld[static_cast<size_t>(i)]->countWaveWorld;
  // Past this level's place in the first pass through the worlds, their own waves are skipped.
  const bool passWorldOnBoarding = before + indexLevel < CurrentLevelIndex;
  const WaveTemplate* wave = currentWorld->GetWave(indexLevel, passWorldOnBoarding);
  // No wave from the world itself means the level is filled from the default list.
  if (!wave) return GetWaveInList();
  // A later pass replays the world's boss level: it is raised to the power a default wave of
  // this level has, as the default waves are.
  if (passWorldOnBoarding && !listWave.empty()) {
    const int n = static_cast<int>(listWave.size());
    const int at = std::max(indexLevelDefault, 0);
    // Inside the list the target is the matching entry's intensity; past its end it grows by one
    // step for each level beyond the list's length, the same formula StartWave uses for default
    // waves.
    bossPowerTarget =
        at <= n - 1 ? listWave[static_cast<size_t>(at)].record.WaveIntensity
                    : listWave.back().record.WaveIntensity + static_cast<float>(EndGame_IncrementPowerWave) *
                                                                 static_cast<float>(CurrentLevelIndex - n);
  }
  return wave;
}

const WaveTemplate* LevelManager_IDLE::GetWaveInList() {
  incrementPower = false;
  const int n = static_cast<int>(listWave.size());
  if (n == 0) {
    mb::log::error("GetWaveInList : the default wave list is empty");
    return nullptr;
  }
  // Seeded by the stored index, so the same level always draws the same wave; the game's
  // other draws go on as if this one never happened.
  mb::Random& random = mb::Engine::get().random();
  // The generator is shared with the rest of the game, so its state is saved here and must be
  // restored on the way out, after the last draw.
  const mb::Random::State saved = random.state();
  random.initState(static_cast<uint32_t>(std::max(indexLevelDefault, 0)));
  const WaveTemplate* chosen = nullptr;
  if (indexLevelDefault <= n - 1) {
    chosen = &listWave[static_cast<size_t>(std::max(indexLevelDefault, 0))];
  } else if (EndGame_LoopOnXLastLevels < n) {
    // The upper bound is exclusive. With 20 waves and a loop of 5, a stored index of 25 draws from
    // 15 to 19, whereas an index of 7 would have taken entry 7 directly above.
    const int e = random.range(n - std::max(EndGame_LoopOnXLastLevels, 1), n);
    indexLevelDefault = e;
    incrementPower = true;
    chosen = &listWave[static_cast<size_t>(e)];
  } else {
    // The loop would span the whole list or more, so no draw is made and the last entry is used at
    // its own power.
    indexLevelDefault = n - 1;
    chosen = &listWave.back();
  }
  random.setState(saved);
  return chosen;
}

void LevelManager_IDLE::StartEndlessWave() {
  mb::PrefsBatch batch;
  // Reading with a limit of INT_MAX - 1 keeps the added 1 from overflowing.
  PlayerPrefs::SetInt(Key_EndlessCount, ReadStoredInt(Key_EndlessCount, 0, 0, INT_MAX - 1) + 1);
  WriteFlag(Key_ENDLESSStart, true);
  currentUnitSpawnLVL = 1.f;
  minUnit = 1.f;
  endlessLifeFactor = 1.f;
  InvokeRepeating("InvokeUnit", 0.f, timingBetweenSpawn, [this] { InvokeUnit(); });
}

void LevelManager_IDLE::InvokeUnit() {
  EnemiesManager* enemies = EnemiesManager::instance.get();
  if (!enemies) return;
  // Both amounts grow in fractions and are cut to whole numbers here, so with an increment of 0.5
  // a count rises on every second call.
  const bool overflow = enemies->Spawn(static_cast<int>(minUnit), static_cast<int>(currentUnitSpawnLVL),
                                       currentLVLUnitEndless, endlessLifeFactor);
  if (overflow) {
    // No stronger life level left: bigger batches of tougher enemies instead.
    minUnit += 1.f;
    // The max keeps a growth setting below 1 from making enemies weaker over time.
    endlessLifeFactor *= std::max(endlessLifeGrowth, 1.f);
    return;
  }
  currentUnitSpawnLVL += incrementUnitSpawn;
  if (minUnit < maxUnitSpawnSimultanus) minUnit += incrementUnitSpawn;
  // Starts the next life level with the ramp back at 0. With an increment of 0.5 and a maximum of
  // 4, a ramp starting at 1 gets there after six spawns. minUnit is not reset, so the smallest
  // batch stays as large as it has become.
  if (currentUnitSpawnLVL >= maxUnitSpawnSimultanus) {
    currentUnitSpawnLVL = 0.f;
    currentLVLUnitEndless += 1;
  }
}

void LevelManager_IDLE::StopEndless() {
  // The name must match the one given to InvokeRepeating in StartEndlessWave, or the spawning goes
  // on.
  CancelInvoke("InvokeUnit");
  if (Timer* cooldown = timerEndLess.get())
    cooldown->StartChrono();
  else
    mb::log::error("StopEndless : no endless cool-down timer");
}

bool LevelManager_IDLE::CheckBestScoreEndless(int newScore) {
  // Equalling the best score does not count as a new record.
  if (newScore <= BestScoreEndless) return false;
  BestScoreEndless = newScore;
  PlayerPrefs::SetInt(Key_BestScoreENDLESS, newScore);
  return true;
}

WorldScript* LevelManager_IDLE::GetNextWorld() const {
  const size_t next = static_cast<size_t>(indexWorld) + 1;
  return indexWorld >= 0 && next < listWorld.size() ? listWorld[next] : nullptr;
}

std::string LevelManager_IDLE::GetNextWorldSprite() const {
  const WorldScript* next = GetNextWorld();
  // Once worlds are drawn at random the next one is not known yet, so the road map gets an empty
  // name, as it does after the last world.
  if (!next || maxWorldReach) return {};
  return next->icone;
}

void LevelManager_IDLE::LevelUp() {
  mb::PrefsBatch batch;  // the level number with the world and level indices
  LevelManager::LevelUp();
  // The place in the default list advances only when this level used it. Levels with a wave of the
  // world's own leave it where it was.
  if (defaultWave)
    PlayerPrefs::SetInt(Key_LevelIndexDefault, std::clamp(indexLevelDefault + 1, 0, kMaxLevel));
  if (!currentWorld) {
    mb::log::error("LevelUp : no world is set");
    return;
  }
  if (indexLevel < currentWorld->countWaveWorld) {
    PlayerPrefs::SetInt(Key_LevelIndex, indexLevel + 1);
    return;
  }
  // The world is finished.
  const int count = static_cast<int>(listWorld.size());
  int next = indexWorld + 1;
  // Past the last world, or once the order is random, the next world is drawn instead of counted.
  if (next > count - 1 || maxWorldReach) {
    if (count < 2) {
      mb::log::error("LevelUp : a random world needs at least two worlds in the list");
      next = 0;
    } else {
      const int lastShown = LastWorldDisplayed();
      mb::Random& random = mb::Engine::get().random();
      // Draws again until the world differs from the last one announced. This ends because there
      // are at least two worlds; with three and world 2 shown last, the result is 0 or 1.
      do next = random.range(0, count);
      while (next == lastShown);
    }
    if (!maxWorldReach) WriteFlag(Key_WorldRandom, true);
  }
  PlayerPrefs::SetInt(Key_WorldIndex, next);
  PlayerPrefs::SetInt(Key_LevelIndex, 1);
}

void LevelManager_IDLE::LevelDown() {
  mb::PrefsBatch batch;
  // Only the stored number goes down; CurrentLevelIndex keeps its value until it is read again in
  // Awake.
  PlayerPrefs::SetInt(Key_CurrentLevel, std::clamp(CurrentLevelIndex - 1, 1, kMaxLevel));
  if (defaultWave)
    PlayerPrefs::SetInt(Key_LevelIndexDefault, std::clamp(indexLevelDefault - 1, 0, kMaxLevel));
  if (listWorld.empty()) return;
  const int count = static_cast<int>(listWorld.size());
  // Stepping back from a world's first level leads to the last level of the world before it: from
  // world 1, level 1, to world 0, level 6 if that world has 6. In world 0 there is nothing
  // earlier, so level 1 is stored again.
  if (indexLevel == 1) {
    const int w = std::clamp(indexWorld - 1, 0, count - 1);
    PlayerPrefs::SetInt(Key_WorldIndex, w);
    PlayerPrefs::SetInt(Key_LevelIndex,
                        w == indexWorld ? 1 : listWorld[static_cast<size_t>(w)]->countWaveWorld);
  } else {
    // Both branches give at least 1, which keeps the clamp's lower bound from exceeding its upper
    // one.
    const int last = currentWorld ? std::max(currentWorld->countWaveWorld, 1) : std::max(indexLevel - 1, 1);
    PlayerPrefs::SetInt(Key_LevelIndex, std::clamp(indexLevel - 1, 1, last));
  }
}

std::string_view gameModeName(LevelManager_IDLE::TypeGame type) {
  switch (type) {
    case LevelManager_IDLE::TypeGame::Normal:
      return "Normal";
    case LevelManager_IDLE::TypeGame::Endless:
      return "Endless";
    case LevelManager_IDLE::TypeGame::World:
      return "World";
  }
  return "Normal";
}

bool gameModeFromName(std::string_view name, LevelManager_IDLE::TypeGame& out) {
  // Compares against gameModeName, so the two directions share one set of spellings. A mode added
  // to the enum has to be added to this list as well. On failure out is left unchanged.
  for (auto type : {LevelManager_IDLE::TypeGame::Normal, LevelManager_IDLE::TypeGame::Endless,
                    LevelManager_IDLE::TypeGame::World})
    if (gameModeName(type) == name) {
      out = type;
      return true;
    }
  return false;
}
