#include "enemies/EnemyModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/material.h"
#include "platform/mesh.h"

namespace EnemyModel {

namespace {

glm::mat4 at(glm::vec3 p, glm::vec3 scale, float pitchDeg = 0.f) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p);
  if (pitchDeg != 0.f) m = glm::rotate(m, glm::radians(pitchDeg), {1, 0, 0});
  return glm::scale(m, scale);
}

}  // namespace

std::vector<Part> parts(float bulk) {
  namespace prim = mb::primitives;
  const auto box = prim::box();
  const auto ball = prim::sphere(0.5f, 10, 7);
  std::vector<Part> parts;
  for (float side : {-1.f, 1.f}) {
    const char* arm = side < 0 ? "armL" : "armR";
    parts.push_back({side < 0 ? "legL" : "legR", {box, at({0.13f * side * bulk, 0.22f, 0}, {0.18f * bulk, 0.44f, 0.2f}), Dark}});
    // Long arms hanging forward.
    parts.push_back({arm, {box, at({0.34f * side * bulk, 0.6f, 0.12f}, {0.14f, 0.5f, 0.14f}, -35.f), Body}});
    parts.push_back({arm, {ball, at({0.34f * side * bulk, 0.4f, 0.3f}, glm::vec3(0.15f)), Skin}});
  }
  // Hunched torso, a big head with a jaw.
  parts.push_back({"chest", {box, at({0, 0.66f, 0.04f}, {0.56f * bulk, 0.46f, 0.34f * bulk}, 12.f), Body}});
  parts.push_back({"hips", {box, at({0, 0.47f, 0}, {0.5f * bulk, 0.1f, 0.32f * bulk}), Dark}});
  parts.push_back({"head", {box, at({0, 1.02f, 0.12f}, {0.32f, 0.3f, 0.3f}), Skin}});
  parts.push_back({"head", {box, at({0, 0.9f, 0.2f}, {0.26f, 0.08f, 0.2f}), Dark}});
  for (float side : {-1.f, 1.f}) parts.push_back({"head", {box, at({0.07f * side, 1.06f, 0.27f}, {0.06f, 0.05f, 0.02f}), Dark}});
  return parts;
}

std::shared_ptr<mb::Mesh> mesh(float bulk) {
  static std::map<int, std::shared_ptr<mb::Mesh>> cache;
  const int key = static_cast<int>(std::lround(bulk * 100.f));
  auto& cached = cache[key];
  if (cached) return cached;
  std::vector<mb::MeshPart> all;
  for (const Part& p : parts(bulk)) all.push_back(p.part);
  cached = mb::primitives::combine(all, "enemy");
  return cached;
}

std::vector<std::shared_ptr<mb::Material>> materials() {
  // The body is white so a tint gives exactly the life-level colour.
  static auto body = mb::Material::create({1.f, 1.f, 1.f, 1.f}, "enemy-body");
  static auto skin = mb::Material::create({0.55f, 0.72f, 0.42f, 1.f}, "enemy-skin");
  static auto dark = mb::Material::create({0.2f, 0.17f, 0.16f, 1.f}, "enemy-dark");
  return {body, skin, dark};
}

glm::vec4 lifeLevelColor(int lifeLevel) {
  static const std::array<glm::vec4, 6> colors = {{
      {0.85f, 0.32f, 0.25f, 1.f},  // red
      {0.95f, 0.6f, 0.2f, 1.f},    // orange
      {0.9f, 0.82f, 0.25f, 1.f},   // yellow
      {0.35f, 0.6f, 0.9f, 1.f},    // blue
      {0.62f, 0.38f, 0.85f, 1.f},  // purple
      {0.2f, 0.2f, 0.22f, 1.f},    // black
  }};
  return colors[static_cast<size_t>(std::clamp(lifeLevel, 0, static_cast<int>(colors.size()) - 1))];
}

}  // namespace EnemyModel
