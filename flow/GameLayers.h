#pragma once
// The physics layers of the battlefield, named at start-up.
#include "platform/layers.h"
#include "platform/physics.h"

namespace GameLayers {

inline constexpr int Floor = 8;  // the ground under the field and the road
inline constexpr int Tiles = 9;  // field cases
inline constexpr int Units = 10;
inline constexpr int Bin = 11;
inline constexpr int Enemy = 12;
inline constexpr int HeroBody = 13;  // the hero's own body, for the touch that opens its weapon wheel

// Gives the layers their names ("Floor", "Tiles", "Units", "Bin", "Enemy", "Hero"); safe to repeat.
inline void Define() {
  mb::Layers::define("Floor", Floor);
  mb::Layers::define("Tiles", Tiles);
  mb::Layers::define("Units", Units);
  mb::Layers::define("Bin", Bin);
  mb::Layers::define("Enemy", Enemy);
  mb::Layers::define("Hero", HeroBody);
}

inline uint32_t Mask(int layer) { return mb::LayerMask::of(layer); }

}  // namespace GameLayers
