#pragma once
// How a kind of enemy looks in a world: its figure, the colours of its skin and of its dark
// parts, and how wide its figure is. It is the record of a skin template (SkinEnemy.h).
#include <glm/glm.hpp>

// The figure of a kind. The first ones are raider figures on the animated rig; the last two
// are plain models without bones.
enum class EnemyLook : int {
  Raider = 0,    // the plain walker
  Runner = 1,    // lean, goggles and a scarf: the swaying sprinter
  Shielded = 2,  // helmet, and a steel shield carried in front (a separate object)
  Brute = 3,     // the giant: spiked shoulders, a heavy jaw
  Chief = 4,     // the mini-boss: horned helmet and a war belt
  Hydra = 5,     // three heads on long necks and a tail
  Agent = 6,     // dark glasses and a tie: one of ours, turned
  Truck = 7,     // the transport: cab, covered bed, six wheels
  Drone = 8,     // a quadcopter with a lamp underneath
};

struct EnemySkin {
  glm::vec4 skinColor{0.55f, 0.72f, 0.42f, 1.f};
  glm::vec4 darkColor{0.2f, 0.17f, 0.16f, 1.f};
  float bulk = 1.f;
  EnemyLook look = EnemyLook::Raider;
};

// True for the looks built on the animated raider rig.
inline bool IsFigure(EnemyLook look) { return look != EnemyLook::Truck && look != EnemyLook::Drone; }
