#pragma once
// One world: its scenery, fog, enemy skins, number of levels, hand-made waves and boss wave.
#include <string>

#include <glm/glm.hpp>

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

  TypeWorld worldID = TypeWorld::Desert;
  std::string icone;  // sprite name of the world's picture
  std::string nameWorld;
  glm::vec4 colorFog{0.7f, 0.8f, 0.9f, 1.f};
  int Difficulty = 5;
  int countWaveWorld = 10;
};
