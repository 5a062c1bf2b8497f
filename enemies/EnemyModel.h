#pragma once
// Low-poly enemy meshes from primitives. Slot Body carries the life-level colour (a tint
// on the renderer), so a whole wave shares one material and a handful of batches.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace mb {
class Material;
class Mesh;
}  // namespace mb

namespace EnemyModel {

enum Slot { Body = 0, Skin = 1, Dark = 2, SlotCount = 3 };

// A hunched raider about 1.2 units tall on y = 0, facing +z; `bulk` widens it (brutes, giants).
std::shared_ptr<mb::Mesh> mesh(float bulk = 1.f);
std::vector<std::shared_ptr<mb::Material>> materials();

// The body colour of each life level, from weak to strong.
glm::vec4 lifeLevelColor(int lifeLevel);

}  // namespace EnemyModel
