#pragma once
// How a kind of enemy looks in a world: the colours of its skin and of its dark parts, and
// how wide its figure is. It is the record of a skin template (SkinEnemy.h).
#include <glm/glm.hpp>

struct EnemySkin {
  glm::vec4 skinColor{0.55f, 0.72f, 0.42f, 1.f};
  glm::vec4 darkColor{0.2f, 0.17f, 0.16f, 1.f};
  float bulk = 1.f;
};
