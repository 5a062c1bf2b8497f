#pragma once
// A headless game scene holding the enemy registry and the level progression, built from the
// small authored fixture beside these tests; `attempt()` reloads it as a new attempt would.
#include <memory>
#include <string>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "flow/LevelAssets.h"
#include "flow/LevelManager_IDLE.h"
#include "flow/LevelSetup.h"
#include "platform/assets.h"
#include "platform/storage.h"
#include "support/engine_fixture.h"

namespace flowtest {

inline std::string fixtureDir() { return std::string(MB_SOURCE_DIR) + "/tests/flow/fixture"; }

class FlowTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    mb::assets::setRoot(fixtureDir());
    assets = LevelAssets::Load(levelsFile());
    scenes().registerScene("Game", [this](mb::SceneManager& s) {
      enemies = CreateEnemiesManager(s);
      level = CreateLevelProgression(s, *assets);
    });
  }
  void TearDown() override { mb::assets::resetRoot(); }
  virtual const char* levelsFile() const { return "levels.json"; }

  // A fresh load of the scene, started as the game controller starts it.
  LevelManager_IDLE& attempt() {
    scenes().loadSceneNow("Game");
    level->StartLevel();
    return *level;
  }

  // Plays the level's wave and wins it; returns the wave's name.
  std::string winLevel() { return win(attempt()); }
  static std::string win(LevelManager_IDLE& lm) {
    lm.StartWave(false);
    std::string name = lm.currentWave ? lm.currentWave->gameObject().name() : "";
    lm.LevelUp();
    return name;
  }

  static int stored(const char* key, int def = -1) { return mb::PlayerPrefs::GetInt(key, def); }
  static void store(const char* key, int value) { mb::PlayerPrefs::SetInt(key, value); }

  std::unique_ptr<LevelAssets> assets;
  EnemiesManager* enemies = nullptr;
  LevelManager_IDLE* level = nullptr;
};

}  // namespace flowtest
