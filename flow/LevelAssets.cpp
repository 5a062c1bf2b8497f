/*
 * Turns the authored level files into ready templates. Load reads the levels record, passes each
 * world it names through ToWorld, and then builds the default wave list. Both routes go through
 * ToWaveRecord, which corrects bad enemy values and measures the wave's power from the corrected
 * ones. Problems are logged with the file and wave they came from and loading carries on, so one
 * bad entry does not cost the rest.
 */
#include "flow/LevelAssets.h"

#include <string>

#include "data/WorldData.h"
#include "flow/WaveScript.h"
#include "platform/assets.h"
#include "platform/log.h"

namespace {

// The match is exact, including case. On failure out is left untouched, which lets the caller
// preset the value it wants as a fallback.
bool waveTypeFromName(std::string_view name, WaveScript::WaveType& out) {
  static constexpr std::pair<std::string_view, WaveScript::WaveType> kTypes[] = {
      {"Normal", WaveScript::WaveType::Normal},
      {"Hard", WaveScript::WaveType::Hard},
      {"Bonus", WaveScript::WaveType::Bonus},
      {"Boss", WaveScript::WaveType::Boss}};
  for (const auto& [text, type] : kTypes)
    if (text == name) {
      out = type;
      return true;
    }
  return false;
}

glm::vec4 toColor(const std::array<float, 4>& c) { return {c[0], c[1], c[2], c[3]}; }
glm::vec3 toColor(const std::array<float, 3>& c) { return {c[0], c[1], c[2]}; }

std::unique_ptr<WorldScript> ToWorld(const WorldData& data, std::string_view file) {
  auto world = std::make_unique<WorldScript>();
  if (!worldTypeFromName(data.worldID, world->worldID))
    mb::log::errorf("{}: unknown world kind '{}', Desert used", file, data.worldID);
  world->icone = data.icone;
  world->nameWorld = data.nameWorld;
  world->colorFog = toColor(data.colorFog);
  world->Difficulty = data.Difficulty;
  world->countWaveWorld = data.countWaveWorld;
  // At least one level is needed because the level index within a world runs from 1 to this count,
  // and LevelManager_IDLE leaves the world when the index reaches it.
  if (world->countWaveWorld < 1) {
    mb::log::errorf("{}: countWaveWorld is {}, 1 used", file, data.countWaveWorld);
    world->countWaveWorld = 1;
  }
  DecorRecord decor;
  decor.world = static_cast<int>(world->worldID);
  decor.ground = toColor(data.decor.ground);
  decor.road = toColor(data.decor.road);
  decor.obstacles = std::max(data.decor.obstacles, 0);
  world->decorWorld = MakeDecorTemplate(decor);
  for (size_t i = 0; i < data.listWaves.size(); ++i)
    world->listWaves.push_back(MakeWaveTemplate(
        ToWaveRecord(data.listWaves[i], std::string(file) + " wave " + std::to_string(i + 1))));
  // A world without boss enemies keeps bossLevel empty. LevelManager_IDLE tests this to decide
  // whether the world's last level has a wave of its own.
  if (!data.bossLevel.enemies.empty())
    world->bossLevel = MakeWaveTemplate(ToWaveRecord(data.bossLevel, std::string(file) + " boss wave"));
  for (const EnemySkinData& skin : data.unitSkins) {
    WorldScript::UnitSkin entry;
    if (!enemyTypeFromName(skin.type, entry.type)) {
      mb::log::errorf("{}: unknown enemy type '{}' in the skins, left out", file, skin.type);
      continue;
    }
    entry.model3D.skinColor = toColor(skin.skin);
    entry.model3D.darkColor = toColor(skin.dark);
    world->unitSkins.push_back(entry);
  }
  return world;
}

}  // namespace

WaveRecord ToWaveRecord(const WaveData& data, std::string_view where) {
  // A working copy, because the life corrections in the loop must also reach CalculateWavePower at
  // the end. A life level of 0, for example, is both stored and measured as 1.
  WaveData checked = data;
  WaveRecord record;
  record.name = data.name;
  WaveScript::WaveType type = WaveScript::WaveType::Normal;
  if (!waveTypeFromName(data.typeWave, type))
    mb::log::errorf("{}: unknown wave type '{}', Normal used", where, data.typeWave);
  record.typeWave = static_cast<int>(type);
  for (WaveEnemyData& e : checked.enemies) {
    WaveRecord::Slot slot;
    if (!enemyTypeFromName(e.type, slot.enemy.type))
      mb::log::errorf("{}: unknown enemy type '{}', Normal used", where, e.type);
    // The class is settled in three steps: the type's default, then the authored behaviour if it
    // names a known class, then the boss check, which may put the default back.
    slot.enemy.kind = DefaultClassOf(slot.enemy.type);
    if (!e.behaviour.empty() && !enemyClassFromName(e.behaviour, slot.enemy.kind))
      mb::log::errorf("{}: unknown enemy class '{}', {} used", where, e.behaviour,
                      enemyClassName(slot.enemy.kind));
    // A boss is one of the two boss classes, and only a boss is.
    const bool bossClass = slot.enemy.kind == EnemyClass::Helicopter || slot.enemy.kind == EnemyClass::Tank;
    // Either mismatch is rejected. A Tank class on a non-boss type compares true with false, and
    // an ordinary class on a BOSS compares false with true; both return to the type's default
    // class.
    if (bossClass != (slot.enemy.type == EnemyBehaviour::Type::BOSS)) {
      mb::log::errorf("{}: enemy type '{}' cannot carry the class '{}', {} used", where, e.type,
                      enemyClassName(slot.enemy.kind), enemyClassName(DefaultClassOf(slot.enemy.type)));
      slot.enemy.kind = DefaultClassOf(slot.enemy.type);
    }
    // Zero or a negative shield or timer means "not authored", so the slot keeps its built-in
    // value.
    if (e.shield > 0.f) slot.enemy.lifeShield = e.shield;
    if (e.timer > 0.f) slot.enemy.timerAttack = e.timer;
    if (e.lifeLevel < 1) {
      mb::log::errorf("{}: life level {} below 1, 1 used", where, e.lifeLevel);
      e.lifeLevel = 1;
    }
    if (e.lifePoints <= 0.f) {
      mb::log::errorf("{}: life points {} not above 0, 1 used", where, e.lifePoints);
      e.lifePoints = 1.f;
    }
    slot.localPosition = {e.x, 0.f, e.z};
    slot.enemy.lifePointMax = e.lifePoints;
    slot.enemy.lifeLevelInit = e.lifeLevel;
    slot.enemy.coinValue = e.coins;
    slot.enemy.bulk = e.bulk > 0.f ? e.bulk : 1.f;
    record.enemies.push_back(slot);
  }
  // Has to follow the loop, since it reads the life values corrected there.
  const WavePower power = CalculateWavePower(checked);
  record.WaveTotalHP = power.totalHP;
  record.WaveIntensity = power.intensity;
  return record;
}

std::unique_ptr<LevelAssets> LevelAssets::Load(std::string_view levelsFile) {
  auto assets = std::make_unique<LevelAssets>();
  // An unreadable levels file gives an object with no worlds and no waves rather than null, so
  // callers need to check the lists and not the pointer.
  if (!mb::assets::readRecord(levelsFile, assets->tuning)) return assets;
  for (const std::string& file : assets->tuning.worlds) {
    WorldData data;
    // A skipped world closes the gap. If the second of three files fails, the third becomes index
    // 1, and stored world indices refer to these positions.
    if (!mb::assets::readRecord(file, data)) continue;
    assets->worlds.push_back(ToWorld(data, file));
  }
  if (assets->worlds.size() < 2)
    mb::log::errorf("{}: {} world(s) loaded, the progression needs at least two", levelsFile,
                    assets->worlds.size());
  WaveListData waves;
  if (mb::assets::readRecord(assets->tuning.defaultWaves, waves)) {
    for (size_t i = 0; i < waves.waves.size(); ++i)
      assets->defaultWaves.push_back(MakeWaveTemplate(
          ToWaveRecord(waves.waves[i], assets->tuning.defaultWaves + " wave " + std::to_string(i + 1))));
  }
  if (assets->defaultWaves.empty()) mb::log::errorf("{}: the default wave list is empty", levelsFile);
  // The default list is replayed from its last entries once it runs out, and that draw needs at
  // least one entry to choose from.
  if (assets->tuning.EndGame_LoopOnXLastLevels < 1) {
    mb::log::errorf("{}: EndGame_LoopOnXLastLevels is {}, 1 used", levelsFile,
                    assets->tuning.EndGame_LoopOnXLastLevels);
    assets->tuning.EndGame_LoopOnXLastLevels = 1;
  }
  if (assets->tuning.timingBetweenSpawn <= 0.f) {
    mb::log::errorf("{}: timingBetweenSpawn is {}, 2 s used", levelsFile, assets->tuning.timingBetweenSpawn);
    assets->tuning.timingBetweenSpawn = 2.f;
  }
  return assets;
}

LevelAssets& LevelAssets::Shared() {
  // A function-local static is initialised once, on the first call, and lives until the program
  // exits, so references and pointers into it survive scene loads.
  static std::unique_ptr<LevelAssets> shared = Load();
  return *shared;
}
