#pragma once
// One world: its scenery, fog, enemy skins, number of levels, hand-made waves and boss wave.
// Worlds are authored assets: they live for the whole run, across scene loads.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemySkin.h"
#include "flow/DecorModel.h"
#include "flow/WaveTemplate.h"
#include "platform/scene.h"

class WorldScript {
 public:
  enum class TypeWorld : int {
    Desert = 0,
    Twin_Bridge = 1,
    Warzone = 2,
    Snow = 3,
    Paradise_Island = 4,
    Volcano = 5,
    Big_Bridge = 6,
    Grass_lake = 7,
  };

  struct UnitSkin {
    EnemyBehaviour::Type type = EnemyBehaviour::Type::Normal;
    EnemySkin model3D;
  };

  TypeWorld worldID = TypeWorld::Desert;
  std::string icone;  // sprite name of the world's picture
  std::string nameWorld;
  DecorTemplate decorWorld;
  glm::vec4 colorFog{0.7f, 0.8f, 0.9f, 1.f};
  int Difficulty = 5;
  int countWaveWorld = 10;
  std::vector<WaveTemplate> listWaves;  // the world's own waves for its levels 1 .. size
  std::optional<WaveTemplate> bossLevel;
  std::vector<UnitSkin> unitSkins;
  std::map<EnemyBehaviour::Type, EnemySkin> DicoUnitSkin;  // built by Init

  // Fills DicoUnitSkin from unitSkins; a kind already there stays and is logged.
  void Init();
  // The wave of the world's level `index` (1-based), or null when the world has none for it.
  const WaveTemplate* GetWave(int index, bool passWorldOnBoarding) const;
};

std::string_view worldTypeName(WorldScript::TypeWorld type);
// False (and `out` unchanged) for a name that is no world kind.
bool worldTypeFromName(std::string_view name, WorldScript::TypeWorld& out);
