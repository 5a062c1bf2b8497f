#pragma once
// A small battlefield built in the test: a catalogue of a few kinds, a row of cases, a
// stand-in game controller and a level number.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/Unit.h"
#include "data/FieldGridData.h"
#include "data/UnitCatalogueData.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "field/FieldSetup.h"
#include "field/UnitsManager.h"
#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "flow/LevelManager.h"
#include "platform/storage.h"
#include "support/engine_fixture.h"

namespace fieldtest {

// The game controller as the field sees it, without the attempt's own start-up.
class GameDouble : public GameManager_Game {
 protected:
  void Awake() override { GameManager::Instance = this; }
  void Start() override {}
  void Update() override {}
  void OnDestroy() override {
    if (GameManager::Instance.get() == this) GameManager::Instance.reset();
  }
};

inline UnitKindRecord Kind(int id, const std::string& unitEnum, const std::string& how, int waveUnlock,
                           int proba, int levels, int maxStars = 3) {
  UnitKindRecord k;
  k.IDUnit = id;
  k.nameUnit = unitEnum;
  k.unitEnum = unitEnum;
  k.howToGet = how;
  k.waveUnlock = waveUnlock;
  k.probaToHave = proba;
  for (int i = 0; i < levels; ++i) {
    UnitLevelRecord l;
    l.maxStars = maxStars;
    l.nameUnit = unitEnum + std::to_string(i + 1);
    l.baseRange = 6.f;
    k.levels.push_back(l);
  }
  return k;
}

inline FieldCaseRecord Case(float x, bool locked = false, int lvlUnlock = 3, int rangeToAdd = 0) {
  FieldCaseRecord c;
  c.x = x;
  c.z = 0.f;
  c.isLock = locked;
  c.lvlUnlock = lvlUnlock;
  c.rangeToAdd = rangeToAdd;
  return c;
}

class FieldTest : public mb::test::EngineTest {
 protected:
  void SetUp() override { GameLayers::Define(); }

  void setLevel(int levelIndex) {
    mb::PlayerPrefs::SetInt(LevelManager::Key_CurrentLevel, levelIndex);
    if (!level) {
      level = scenes().create("Level")->addComponent<LevelManager>();
      LevelManager::Instance = level;
    }
    level->CurrentLevelIndex = levelIndex;
  }

  GameDouble& game(GameState state = GameState::INITIAL_STATE) {
    if (!gm) gm = scenes().create("Game")->addComponent<GameDouble>();
    gm->CurrentGameState = state;
    return *gm;
  }

  // The catalogue, initialised at `levelIndex` (by default past the kinds' unlock level, so
  // no kind is guaranteed to the first draw).
  UnitsManager& catalogue(std::vector<UnitKindRecord> kinds, std::vector<int> prices = {10, 25, 60},
                          int levelIndex = 2) {
    UnitCatalogueRecord record;
    record.units = std::move(kinds);
    record.priceUnits = std::move(prices);
    units = scenes().create("UnitsManager")->addComponent<UnitsManager>();
    FillCatalogue(*units, record);
    units->Init(levelIndex);
    return *units;
  }

  // The field with its effects, restored (Init) at the current level.
  FieldManager& grid(std::vector<FieldCaseRecord> cases, bool init = true) {
    if (!level) setLevel(1);
    FieldGridRecord record;
    record.cases = std::move(cases);
    {
      mb::SceneManager::BuildScope scope(scenes());
      field = scenes().create("Field")->addComponent<FieldManager>();
      FillField(scenes(), *field, record);
      field->mergeLvlUpEffect = MakeParticleTemplate({});
      field->mergeRankUpEffect = MakeParticleTemplate({});
      field->InfoWhoMerge = MakeParticleTemplate({});
      field->EffectLVLup = MakeEffectUPTemplate({});
      field->EffectRANKup = MakeEffectUPTemplate({});
    }
    if (init) field->Init();
    return *field;
  }

  FieldCase& at(int index) { return *field->listFieldCase.at(static_cast<size_t>(index)); }
  Unit* unitAt(int index) { return at(index).unitOnIt.get(); }

  // The three saved keys of a case: id, level, stars.
  static std::vector<int> keys(int index) {
    return {mb::PlayerPrefs::GetInt(FieldCase::KeyCase(index), -1), mb::PlayerPrefs::GetInt(FieldCase::KeyLevel(index), 1),
            mb::PlayerPrefs::GetInt(FieldCase::KeyStars(index), 1)};
  }
  static void save(int index, int id, int lvl, int stars) {
    mb::PlayerPrefs::SetInt(FieldCase::KeyCase(index), id);
    mb::PlayerPrefs::SetInt(FieldCase::KeyLevel(index), lvl);
    mb::PlayerPrefs::SetInt(FieldCase::KeyStars(index), stars);
  }

  int liveUnits() { return static_cast<int>(scenes().findObjectsOfType<Unit>().size()); }

  LevelManager* level = nullptr;
  GameDouble* gm = nullptr;
  UnitsManager* units = nullptr;
  FieldManager* field = nullptr;
};

}  // namespace fieldtest
