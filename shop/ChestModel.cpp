/*
 * Builds the chest's two meshes by combining scaled boxes, each tagged with a material slot, and
 * supplies the materials for those slots. Meshes and materials are made on first use and then
 * shared by all callers, so a change to one shows on every chest that uses it.
 */
#include "shop/ChestModel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/skin.h"

namespace ChestModel {

namespace {
// Slot numbers, which must match the order of the vector that materials() returns.
constexpr int kWood = 0;
constexpr int kGold = 1;
// The box is scaled first and then moved, so p is the centre of the finished part and s its full
// size.
glm::mat4 at(glm::vec3 p, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.f), p), s); }
}  // namespace

std::shared_ptr<mb::Mesh> body() {
  static std::shared_ptr<mb::Mesh> m = [] {
    const auto box = mb::primitives::box();
    // Bands and rim are slightly larger than the wood, so their faces don't coincide with it and
    // flicker. The lock plate spans z from -0.46 to -0.40, its back resting on the body's front.
    const float h = kBodyHeight;
    auto mesh = mb::primitives::combine(
        {
            {box, at({0, h * 0.5f, 0}, {kWidth, h, kDepth}), kWood},
            // Two upright bands and a rim along the top edge.
            {box, at({-kWidth * 0.3f, h * 0.5f, 0}, {0.12f, h + 0.02f, kDepth + 0.04f}), kGold},
            {box, at({kWidth * 0.3f, h * 0.5f, 0}, {0.12f, h + 0.02f, kDepth + 0.04f}), kGold},
            {box, at({0, h - 0.03f, 0}, {kWidth + 0.04f, 0.06f, kDepth + 0.04f}), kGold},
            // The lock plate on the front.
            {box, at({0, h - 0.12f, -kDepth * 0.5f - 0.03f}, {0.2f, 0.24f, 0.06f}), kGold},
        },
        "chest-body");
    mb::drawSlotsTogether(mesh);
    return mesh;
  }();
  return m;
}

std::shared_ptr<mb::Mesh> lid() {
  static std::shared_ptr<mb::Mesh> m = [] {
    const auto box = mb::primitives::box();
    // The two wooden boxes stack without a gap: y from 0 to 0.256, then to 0.32 with only 0.7 of
    // the depth, for a stepped top. The bands sit at 0.3 of the width, as on the body, so they
    // line up when closed.
    const float h = kLidHeight;
    // The hinge frame: x runs from the back edge (0) to the front (kDepth), z across the width.
    auto mesh = mb::primitives::combine(
        {
            {box, at({kDepth * 0.5f, h * 0.4f, 0}, {kDepth, h * 0.8f, kWidth}), kWood},
            {box, at({kDepth * 0.5f, h * 0.9f, 0}, {kDepth * 0.7f, h * 0.2f, kWidth}), kWood},
            {box, at({kDepth * 0.5f, h * 0.5f, -kWidth * 0.3f}, {kDepth + 0.04f, h + 0.02f, 0.12f}), kGold},
            {box, at({kDepth * 0.5f, h * 0.5f, kWidth * 0.3f}, {kDepth + 0.04f, h + 0.02f, 0.12f}), kGold},
            {box, at({kDepth + 0.03f, h * 0.2f, 0}, {0.06f, 0.16f, 0.18f}), kGold},
        },
        "chest-lid");
    mb::drawSlotsTogether(mesh);
    return mesh;
  }();
  return m;
}

std::vector<std::shared_ptr<mb::Material>> materials() {
  static auto wood = mb::Material::create({0.62f, 0.36f, 0.17f, 1.f}, "chest-wood");
  static auto gold = mb::Material::create({1.f, 0.78f, 0.2f, 1.f}, "chest-gold");
  return {wood, gold};
}

}  // namespace ChestModel
