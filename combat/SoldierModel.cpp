/*
 * Builds soldiers out of scaled and rotated primitives, each tagged with a bone name and a
 * material slot. parts() lays out the body for a level and then has addWeapon() append the weapon,
 * all in one model space with the feet at y = 0. mesh() drops the bone names, merges the pieces
 * and caches the result, while a rig can take the same list bone by bone. materials() returns its
 * list in slot order, so the slot numbers stored in the parts pick the right colours.
 */
#include "combat/SoldierModel.h"

#include <algorithm>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/material.h"
#include "platform/mesh.h"

namespace SoldierModel {

using mb::MeshPart;

namespace {

namespace prim = mb::primitives;

// The matrix applies right to left: scale first, then the z, x and y rotations, then the move to
// p. So scale is measured along the primitive's own axes before it turns: a tube scaled {0.07,
// 0.2, 0.07} and turned 90 degrees about x ends up 0.2 long along z.
glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1.f), glm::vec3 eulerDeg = glm::vec3(0.f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p);
  if (eulerDeg.y != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.y), {0, 1, 0});
  if (eulerDeg.x != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.x), {1, 0, 0});
  if (eulerDeg.z != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.z), {0, 0, 1});
  return glm::scale(m, scale);
}

// Appends to the list and leaves the body parts alone. A weapon value without a case here adds
// nothing, so a new enum entry needs its own case.
void addWeapon(std::vector<Part>& parts, SoldierWeapon weapon) {
  const auto box = prim::box();
  const auto tube = prim::cylinder(0.5f, 1.f, 8);
  // Held at the right hip, pointing forward.
  const glm::vec3 grip{0.2f, 0.62f, 0.16f};
  switch (weapon) {
    case SoldierWeapon::Rifle:
      parts.push_back({"weapon", {box, at(grip + glm::vec3(0, 0, 0.18f), {0.07f, 0.1f, 0.5f}), Weapon}});
      parts.push_back({"weapon", {box, at(grip + glm::vec3(0, -0.07f, 0.12f), {0.05f, 0.12f, 0.06f}), Weapon}});
      break;
    case SoldierWeapon::Sniper:
      parts.push_back({"weapon", {box, at(grip + glm::vec3(0, 0, 0.28f), {0.06f, 0.08f, 0.78f}), Weapon}});
      parts.push_back({"weapon", {tube, at(grip + glm::vec3(0, 0.08f, 0.18f), {0.07f, 0.2f, 0.07f}, {90, 0, 0}), Gear}});
      break;
    case SoldierWeapon::Bazooka:
      // On the shoulder, a fat tube with a warhead.
      parts.push_back({"weapon", {tube, at({0.2f, 0.86f, 0.1f}, {0.16f, 0.8f, 0.16f}, {90, 0, 0}), Weapon}});
      // Turning 90 degrees about x carries local +y to +z, so the cone's axis runs along the tube,
      // toward the front.
      parts.push_back({"weapon", {prim::cone(0.5f, 1.f, 8), at({0.2f, 0.86f, 0.56f}, {0.13f, 0.16f, 0.13f}, {90, 0, 0}), Gear}});
      break;
    case SoldierWeapon::Grenade:
      // Not offset from the grip: the grenade is held up beside the head at y = 0.95, and in the
      // rig its bone hangs from the right arm.
      parts.push_back({"weapon", {prim::sphere(0.5f, 8, 6), at({0.3f, 0.95f, 0.05f}, glm::vec3(0.12f)), Weapon}});
      break;
    case SoldierWeapon::Pistol:
      // A short sidearm held forward in both hands.
      parts.push_back({"weapon", {box, at(grip + glm::vec3(-0.08f, 0.02f, 0.16f), {0.06f, 0.08f, 0.2f}), Weapon}});
      parts.push_back({"weapon", {box, at(grip + glm::vec3(-0.08f, -0.05f, 0.1f), {0.05f, 0.1f, 0.05f}), Weapon}});
      break;
    case SoldierWeapon::Flamethrower:
      // Two fuel tanks on the back, a hose and a wide nozzle.
      for (float side : {-1.f, 1.f})
        parts.push_back({"weapon", {tube, at({0.09f * side, 0.66f, -0.22f}, {0.14f, 0.42f, 0.14f}), Gear}});
      parts.push_back({"weapon", {box, at(grip + glm::vec3(0, 0, 0.22f), {0.08f, 0.09f, 0.52f}), Weapon}});
      parts.push_back({"weapon", {prim::cone(0.5f, 1.f, 8), at(grip + glm::vec3(0, 0, 0.52f), {0.14f, 0.14f, 0.14f}, {-90, 0, 0}), Gear}});
      break;
    case SoldierWeapon::RayGun:
      // A chunky emitter with glowing rings along the barrel.
      parts.push_back({"weapon", {box, at(grip + glm::vec3(0, 0, 0.16f), {0.12f, 0.14f, 0.36f}), Weapon}});
      // Ring i sits 0.08 further forward and is 0.02 narrower: z offsets 0.36, 0.44 and 0.52 with
      // widths 0.14, 0.12 and 0.10. They use the Rank slot, so they take the soldier's rank
      // colour.
      for (int i = 0; i < 3; ++i)
        parts.push_back({"weapon", {tube, at(grip + glm::vec3(0, 0, 0.36f + 0.08f * i), {0.14f - 0.02f * i, 0.03f, 0.14f - 0.02f * i}, {90, 0, 0}), Rank}});
      break;
    case SoldierWeapon::Remote:
      // The drone's controller held at the chest, aerial up.
      parts.push_back({"weapon", {box, at({0.f, 0.62f, 0.24f}, {0.22f, 0.05f, 0.12f}), Weapon}});
      parts.push_back({"weapon", {tube, at({0.08f, 0.72f, 0.26f}, {0.02f, 0.18f, 0.02f}), Gear}});
      break;
    case SoldierWeapon::Minigun:
      for (int i = 0; i < 3; ++i)
        parts.push_back({"weapon", {tube, at(grip + glm::vec3(-0.04f + 0.04f * i, 0, 0.3f), {0.04f, 0.55f, 0.04f}, {90, 0, 0}), Weapon}});
      parts.push_back({"weapon", {box, at(grip + glm::vec3(0, 0, 0.02f), {0.16f, 0.14f, 0.18f}), Gear}});
      break;
  }
}

}  // namespace

std::vector<Part> parts(SoldierWeapon weapon, int level) {
  level = std::clamp(level, 1, 10);
  const auto box = prim::box();
  const auto ball = prim::sphere(0.5f, 10, 7);
  // Grows by 0.06 per level above the first: 1.0 at level 1, 1.24 at level 5, 1.54 at level 10.
  // SoldierRig computes the same factor for its shoulder pivots, so the two formulas must change
  // together.
  const float bulk = 1.f + 0.06f * static_cast<float>(level - 1);
  std::vector<Part> parts;
  // Legs and boots.
  for (float side : {-1.f, 1.f}) {
    parts.push_back({side < 0 ? "legL" : "legR", {box, at({0.1f * side, 0.22f, 0}, {0.15f * bulk, 0.36f, 0.17f}), Uniform}});
    parts.push_back({side < 0 ? "legL" : "legR", {box, at({0.1f * side, 0.04f, 0.03f}, {0.17f * bulk, 0.08f, 0.24f}), Gear}});
  }
  // Torso, belt and vest.
  parts.push_back({"chest", {box, at({0, 0.6f, 0}, {0.42f * bulk, 0.4f, 0.26f * bulk}), Uniform}});
  parts.push_back({"hips", {box, at({0, 0.42f, 0}, {0.44f * bulk, 0.06f, 0.28f * bulk}), Gear}});
  parts.push_back({"chest", {box, at({0, 0.64f, 0.02f}, {0.34f * bulk, 0.26f, 0.27f * bulk}), Gear}});
  // Arms forward to the weapon, hands.
  for (float side : {-1.f, 1.f}) {
    // The arm moves outward with bulk, but the hands below keep x = 0.2, because the weapon grip
    // doesn't move with the level.
    parts.push_back({side < 0 ? "armL" : "armR", {box, at({0.26f * side * bulk, 0.66f, 0.08f}, {0.11f, 0.3f, 0.11f}, {-60, 0, 0}), Uniform}});
    parts.push_back({side < 0 ? "armL" : "armR", {ball, at({0.2f * side, 0.6f, 0.22f}, glm::vec3(0.1f)), Skin}});
  }
  // Head, helmet.
  parts.push_back({"head", {ball, at({0, 0.94f, 0}, glm::vec3(0.26f)), Skin}});
  parts.push_back({"head", {ball, at({0, 1.0f, -0.01f}, {0.31f, 0.18f, 0.31f}), Gear}});
  parts.push_back({"head", {box, at({0, 0.95f, 0.11f}, {0.2f, 0.04f, 0.06f}), Gear}});
  // Rank: shoulder pads from level 2, a crest from level 3, a second one from level 5.
  if (level >= 2)
    for (float side : {-1.f, 1.f})
      parts.push_back({"chest", {box, at({0.25f * side * bulk, 0.82f, 0}, {0.16f, 0.07f, 0.22f}), Weapon}});
  // The crest rides a bone of its own, so a hat can fold it away (see SoldierRig).
  if (level >= 3) parts.push_back({"crest", {box, at({0, 1.1f, -0.01f}, {0.05f, 0.08f + 0.02f * level, 0.22f}), Uniform}});
  if (level >= 5) parts.push_back({"chest", {ball, at({0, 0.62f, -0.18f}, {0.3f, 0.34f, 0.14f}), Uniform}});
  // Rank bands: an armband always, a helmet band from level 2, a chest badge from level 3.
  parts.push_back({"armL", {box, at({-0.26f * bulk, 0.74f, 0.04f}, {0.125f, 0.06f, 0.125f}, {-60, 0, 0}), Rank}});
  if (level >= 2) parts.push_back({"head", {box, at({0, 1.02f, -0.01f}, {0.32f, 0.04f, 0.32f}), Rank}});
  if (level >= 3) parts.push_back({"chest", {box, at({-0.1f, 0.7f, 0.16f * bulk}, {0.08f, 0.08f, 0.02f}), Rank}});
  // Marksmen wear a camouflage cape; it shows their trade from behind too.
  if (weapon == SoldierWeapon::Sniper)
    parts.push_back({"chest", {box, at({0, 0.68f, -0.16f * bulk}, {0.46f * bulk, 0.42f, 0.06f}), Gear}});
  addWeapon(parts, weapon);
  return parts;
}

std::shared_ptr<mb::Mesh> mesh(SoldierWeapon weapon, int level) {
  static std::map<std::pair<int, int>, std::shared_ptr<mb::Mesh>> cache;
  level = std::clamp(level, 1, 10);
  // A new key yields a null pointer in the map, which marks a mesh still to be built; the
  // reference lets the finished mesh be stored in that same entry. The level is clamped first, so
  // levels 0 and 1 share one entry.
  auto& cached = cache[{static_cast<int>(weapon), level}];
  if (cached) return cached;
  std::vector<MeshPart> all;
  for (const Part& p : parts(weapon, level)) all.push_back(p.part);
  cached = prim::combine(all, "soldier");
  return cached;
}

glm::vec4 rankColor(int level) {
  // Bronze, silver, gold, then ruby, emerald and sapphire for the veterans.
  static const glm::vec4 colors[] = {{0.8f, 0.5f, 0.25f, 1.f}, {0.82f, 0.84f, 0.88f, 1.f}, {1.f, 0.8f, 0.2f, 1.f},
                                     {0.85f, 0.15f, 0.25f, 1.f}, {0.2f, 0.75f, 0.4f, 1.f}, {0.25f, 0.45f, 0.95f, 1.f}};
  constexpr int count = static_cast<int>(sizeof(colors) / sizeof(colors[0]));
  // Levels past the table keep its last colour: 1 gives index 0, 6 to 10 give index 5, and 0 or
  // less falls back to bronze.
  return colors[std::clamp(level, 1, count) - 1];
}

std::vector<std::shared_ptr<mb::Material>> materials(glm::vec4 uniformColor, int level) {
  static auto skin = mb::Material::create({0.96f, 0.78f, 0.62f, 1.f}, "skin");
  static auto gear = mb::Material::create({0.22f, 0.25f, 0.2f, 1.f}, "gear");
  static auto metal = mb::Material::create({0.15f, 0.15f, 0.17f, 1.f}, "gunmetal");
  // The order must match Slot: Uniform, Skin, Gear, Weapon, Rank. The three static materials are
  // created once and handed to every soldier, so recolouring one of them recolours it for all.
  return {mb::Material::shared(uniformColor, "uniform"), skin, gear, metal, mb::Material::shared(rankColor(level), "rank")};
}

}  // namespace SoldierModel
