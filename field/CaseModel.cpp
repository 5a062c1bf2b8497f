/*
 * Builds the meshes and materials of the field's tile and padlock. Each is made once, on the first
 * call, and kept in a function static, so callers share the same objects. The material lists are
 * indexed by the slot numbers given to the mesh parts, so the two must keep the same order.
 */
#include "field/CaseModel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/material.h"
#include "platform/mesh.h"

namespace CaseModel {

namespace {
glm::mat4 at(glm::vec3 p, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.f), p), s); }
}  // namespace

std::shared_ptr<mb::Mesh> tile() {
  static std::shared_ptr<mb::Mesh> m = [] {
    const auto box = mb::primitives::box();
    // The rim slab spans y 0 to 0.1. The top slab is centred on 0.1 and 0.04 thick, so it ends at
    // 0.12; at 1.7 - 0.18 = 1.52 wide it leaves 0.09 of rim showing on each side.
    auto mesh = mb::primitives::combine(
        {
            {box, at({0, 0.05f, 0}, {kSize, 0.1f, kSize}), Rim},
            {box, at({0, 0.1f, 0}, {kSize - 0.18f, 0.04f, kSize - 0.18f}), Top},
        },
        "case");
    mb::drawSlotsTogether(mesh);  // the top and the rim of every tile in one call
    return mesh;
  }();
  return m;
}

// Only the top changes with the lock; the rim material is shared by both states.
std::vector<std::shared_ptr<mb::Material>> tileMaterials(bool locked) {
  static auto top = mb::Material::create({0.84f, 0.8f, 0.68f, 1.f}, "case-top");
  static auto rim = mb::Material::create({0.55f, 0.5f, 0.42f, 1.f}, "case-rim");
  static auto lockedTop = mb::Material::create({0.45f, 0.44f, 0.42f, 1.f}, "case-top-locked");
  return {locked ? lockedTop : top, rim};
}

std::shared_ptr<mb::Mesh> padlock() {
  static std::shared_ptr<mb::Mesh> m = [] {
    namespace prim = mb::primitives;
    const auto box = prim::box();
    const auto ring = prim::cylinder(0.5f, 1.f, 10);
    auto mesh = prim::combine(
        {
            {box, at({0, 0.35f, 0}, {0.5f, 0.4f, 0.2f}), 0},
            {ring, at({-0.16f, 0.62f, 0}, {0.08f, 0.3f, 0.08f}), 1},
            {ring, at({0.16f, 0.62f, 0}, {0.08f, 0.3f, 0.08f}), 1},
            {box, at({0, 0.78f, 0}, {0.4f, 0.08f, 0.08f}), 1},
        },
        "padlock");
    mb::drawSlotsTogether(mesh);
    return mesh;
  }();
  return m;
}

std::vector<std::shared_ptr<mb::Material>> padlockMaterials() {
  static auto body = mb::Material::create({0.95f, 0.75f, 0.2f, 1.f}, "padlock");
  static auto shackle = mb::Material::create({0.7f, 0.72f, 0.75f, 1.f}, "padlock-shackle");
  return {body, shackle};
}

}  // namespace CaseModel
