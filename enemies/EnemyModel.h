#pragma once
// Low-poly enemy meshes from primitives. Slot Body carries the life-level colour (a tint
// on the renderer), so a whole wave shares one material and a handful of batches.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemySkin.h"
#include "platform/mesh.h"

namespace mb {
class Material;
}  // namespace mb

namespace EnemyModel {

// Accent: steel of helmets, shields, goggles and blades (one fixed material).
enum Slot { Body = 0, Skin = 1, Dark = 2, Accent = 3, SlotCount = 4 };

// A hunched raider about 1.2 units tall on y = 0, facing +z; `bulk` widens it (brutes, giants).
std::shared_ptr<mb::Mesh> mesh(float bulk = 1.f, EnemyLook look = EnemyLook::Raider);

// The primitives of that mesh, each with the rig bone that carries it (see EnemyRig).
struct Part {
  const char* bone;
  mb::MeshPart part;
};
std::vector<Part> parts(float bulk = 1.f, EnemyLook look = EnemyLook::Raider);

// A plain model of the transport or the drone (one mesh, the same slots), facing +z on y = 0;
// the drone's hull is centred on its origin.
std::shared_ptr<mb::Mesh> plainModel(EnemyLook look);
std::vector<mb::MeshPart> plainParts(EnemyLook look);
std::vector<std::shared_ptr<mb::Material>> materials();
// The same slots for the enemy kinds' skins, whose Accent slot is white so that each kind's
// accent tint (accentColor) is its exact colour.
std::vector<std::shared_ptr<mb::Material>> kindMaterials();

// The colour a kind's own accents keep in every world and at every life level: the steel of a
// shield, the bone of a giant's spikes, a chief's gold... Chosen away from the life-level
// colours so the accents still read on a body of any level.
glm::vec4 accentColor(EnemyLook look);

// An authored skin or dark colour lifted to a floor of brightness, so a figure's shape does not
// sink into a dark road or a dark body; brighter colours are kept as they are.
constexpr float kMinLuminance = 0.24f;
float luminance(glm::vec4 color);
glm::vec4 readable(glm::vec4 color);

// Life levels an enemy can have, each with its colour; an enemy's life is its authored life
// times its level.
constexpr int kLifeLevelCount = 9;
// The body colour of each life level, from weak to strong.
glm::vec4 lifeLevelColor(int lifeLevel);

}  // namespace EnemyModel
