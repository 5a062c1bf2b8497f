#pragma once
// The scenery of a world from primitives: its ground and road, the props of its kind along
// both sides (cacti, pines, snowmen, palms, lava rocks, bridges ...), and its optional
// obstacles beside the road, built hidden (the scenery shows a few of them).
#include <glm/glm.hpp>

#include "platform/scene.h"

struct DecorRecord {
  int world = 0;  // WorldScript::TypeWorld
  glm::vec3 ground{0.55f, 0.72f, 0.38f};
  glm::vec3 road{0.76f, 0.66f, 0.48f};
  int obstacles = 6;
};

using DecorTemplate = mb::Prefab<DecorRecord>;

// The root carries the world's DecorScript (a DecorXGrass for the grass lake).
mb::GameObject* BuildDecor(mb::SceneManager& scenes, const DecorRecord& record);
DecorTemplate MakeDecorTemplate(DecorRecord record);

// The endless mode's arena: a dark ground and road lined with glowing pylons.
mb::GameObject* BuildEndlessArena(mb::SceneManager& scenes);
