#pragma once
// Low-poly soldier meshes built from primitives. One combined mesh per weapon and level,
// with material slots the army's colours and cosmetics recolour cheaply.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh.h"

namespace mb {
class Material;
}  // namespace mb

enum class SoldierWeapon { Rifle, Sniper, Bazooka, Grenade, Minigun, Pistol, Flamethrower, RayGun, Remote };

namespace SoldierModel {

// Material slots of every soldier mesh.
// Rank: the bands on the arm and helmet, coloured by level (bronze, silver, gold ...).
enum Slot { Uniform = 0, Skin = 1, Gear = 2, Weapon = 3, Rank = 4, SlotCount = 5 };

// About 1.1 units tall, standing on y = 0 and facing +z. Higher levels get a bulkier
// build, shoulder pads and a taller helmet crest, so a level reads at a glance.
std::shared_ptr<mb::Mesh> mesh(SoldierWeapon weapon, int level);

// The primitives of that mesh, each with the rig bone that carries it (see SoldierRig).
struct Part {
  const char* bone;
  mb::MeshPart part;
};
std::vector<Part> parts(SoldierWeapon weapon, int level);
std::vector<std::shared_ptr<mb::Material>> materials(glm::vec4 uniformColor, int level = 1);
// The colour of a level's rank bands.
glm::vec4 rankColor(int level);

}  // namespace SoldierModel
