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

std::vector<Part> parts(float bulk, EnemyLook look) {
  namespace prim = mb::primitives;
  const auto box = prim::box();
  const auto ball = prim::sphere(0.5f, 10, 7);
  const auto cone = prim::cone(0.5f, 1.f, 8);
  const auto rod = prim::cylinder(0.5f, 1.f, 8);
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
  if (look != EnemyLook::Hydra) {
    parts.push_back({"head", {box, at({0, 1.02f, 0.12f}, {0.32f, 0.3f, 0.3f}), Skin}});
    parts.push_back({"head", {box, at({0, 0.9f, 0.2f}, {0.26f, 0.08f, 0.2f}), Dark}});
    for (float side : {-1.f, 1.f}) parts.push_back({"head", {box, at({0.07f * side, 1.06f, 0.27f}, {0.06f, 0.05f, 0.02f}), Dark}});
  }
  switch (look) {
    case EnemyLook::Raider:
      break;
    case EnemyLook::Runner:
      // Goggles on the brow and a scarf streaming behind.
      parts.push_back({"head", {box, at({0, 1.08f, 0.28f}, {0.34f, 0.08f, 0.04f}), Accent}});
      parts.push_back({"chest", {box, at({0, 0.86f, -0.2f}, {0.16f, 0.06f, 0.34f}, -25.f), Accent}});
      break;
    case EnemyLook::Shielded:
      // A steel helmet with a crest; the shield itself is a separate object of the skin.
      parts.push_back({"head", {box, at({0, 1.17f, 0.12f}, {0.36f, 0.1f, 0.34f}), Accent}});
      parts.push_back({"head", {box, at({0, 1.25f, 0.1f}, {0.05f, 0.08f, 0.3f}), Dark}});
      break;
    case EnemyLook::Brute:
      // Spiked shoulder plates and an under-bite.
      for (float side : {-1.f, 1.f}) {
        parts.push_back({"chest", {box, at({0.3f * side * bulk, 0.9f, 0.02f}, {0.24f, 0.08f, 0.3f}), Accent}});
        parts.push_back({"chest", {cone, at({0.3f * side * bulk, 0.94f, 0.02f}, {0.1f, 0.22f, 0.1f}), Accent}});
        parts.push_back({"head", {cone, at({0.1f * side, 0.94f, 0.3f}, {0.05f, 0.08f, 0.05f}), Skin}});
      }
      break;
    case EnemyLook::Chief:
      // A horned helmet and a belt with a buckle.
      parts.push_back({"head", {box, at({0, 1.17f, 0.12f}, {0.36f, 0.1f, 0.34f}), Accent}});
      for (float side : {-1.f, 1.f})
        parts.push_back({"head", {cone, at({0.22f * side, 1.26f, 0.12f}, {0.09f, 0.3f, 0.09f}), Skin}});
      parts.push_back({"hips", {box, at({0, 0.53f, 0.02f}, {0.54f * bulk, 0.08f, 0.36f * bulk}), Accent}});
      break;
    case EnemyLook::Hydra:
      // Three heads on necks, the middle one highest, and a tail.
      for (int i = -1; i <= 1; ++i) {
        const float x = 0.2f * static_cast<float>(i);
        const float top = i == 0 ? 1.3f : 1.12f;
        parts.push_back({"chest", {rod, at({x, (0.85f + top) / 2.f, 0.1f}, {0.1f, top - 0.85f, 0.1f}), Body}});
        parts.push_back({"head", {box, at({x, top, 0.16f}, {0.18f, 0.16f, 0.24f}), Accent}});
        parts.push_back({"head", {box, at({x, top - 0.06f, 0.26f}, {0.14f, 0.04f, 0.1f}), Dark}});
      }
      parts.push_back({"hips", {cone, at({0, 0.42f, -0.38f}, {0.14f, 0.5f, 0.14f}, -110.f), Body}});
      break;
    case EnemyLook::Agent:
      // Dark glasses, and a white shirt front with a dark tie under the suit.
      parts.push_back({"head", {box, at({0, 1.06f, 0.28f}, {0.3f, 0.07f, 0.03f}), Dark}});
      parts.push_back({"chest", {box, at({0, 0.72f, 0.22f}, {0.22f, 0.36f, 0.03f}, 12.f), Accent}});
      parts.push_back({"chest", {box, at({0, 0.72f, 0.24f}, {0.07f, 0.3f, 0.03f}, 12.f), Dark}});
      break;
    case EnemyLook::Truck:
    case EnemyLook::Drone:
      break;  // plain models, see plainModel
  }
  return parts;
}

std::vector<mb::MeshPart> plainParts(EnemyLook look) {
  namespace prim = mb::primitives;
  const auto box = prim::box();
  const auto wheel = prim::cylinder(0.5f, 1.f, 10);
  std::vector<mb::MeshPart> all;
  auto add = [&](const std::shared_ptr<mb::Mesh>& m, glm::mat4 t, int slot) { all.push_back({m, t, slot}); };
  if (look == EnemyLook::Drone) {
    // Hull, four arms with rotors, a lamp underneath.
    add(prim::sphere(0.5f, 10, 7), at({0, 0, 0}, {0.55f, 0.3f, 0.6f}), Body);
    add(box, at({0, 0.1f, 0.22f}, {0.26f, 0.1f, 0.16f}), Dark);
    for (float sx : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f}) {
        glm::mat4 arm = glm::translate(glm::mat4(1.f), {0.28f * sx, 0.04f, 0.28f * sz});
        arm = glm::rotate(arm, glm::radians(45.f * sx * sz), {0, 1, 0});
        add(box, glm::scale(arm, {0.5f, 0.06f, 0.08f}), Dark);
        add(wheel, at({0.48f * sx, 0.12f, 0.48f * sz}, {0.42f, 0.03f, 0.42f}), Accent);
        add(wheel, at({0.48f * sx, 0.08f, 0.48f * sz}, {0.06f, 0.1f, 0.06f}), Dark);
      }
    add(prim::sphere(0.5f, 8, 6), at({0, -0.16f, 0.05f}, {0.16f, 0.12f, 0.16f}), Skin);
  } else {
    // Cab in front (the life-level colour), covered bed behind, six wheels.
    add(box, at({0, 0.45f, 0}, {1.3f, 0.2f, 2.6f}), Dark);
    add(box, at({0, 0.95f, 0.85f}, {1.25f, 0.8f, 0.8f}), Body);
    add(box, at({0, 1.12f, 1.26f}, {1.05f, 0.36f, 0.04f}), Accent);  // windscreen
    add(box, at({0, 0.72f, 1.3f}, {1.3f, 0.22f, 0.1f}), Dark);      // bumper
    add(box, at({0, 0.62f, -0.45f}, {1.3f, 0.14f, 1.6f}), Body);
    add(box, at({0, 1.05f, -0.45f}, {1.24f, 0.7f, 1.56f}), Skin);  // the canvas
    for (float z : {-0.95f, -0.45f, 0.85f})
      for (float sx : {-1.f, 1.f}) {
        glm::mat4 w = glm::translate(glm::mat4(1.f), {0.62f * sx, 0.3f, z});
        w = glm::rotate(w, glm::radians(90.f), {0, 0, 1});
        add(wheel, glm::scale(w, {0.6f, 0.22f, 0.6f}), Dark);
      }
  }
  return all;
}

std::shared_ptr<mb::Mesh> plainModel(EnemyLook look) {
  static std::map<int, std::shared_ptr<mb::Mesh>> cache;
  auto& cached = cache[static_cast<int>(look)];
  if (!cached) cached = mb::primitives::combine(plainParts(look), look == EnemyLook::Drone ? "enemy-drone" : "enemy-truck");
  return cached;
}

std::shared_ptr<mb::Mesh> mesh(float bulk, EnemyLook look) {
  if (!IsFigure(look)) return plainModel(look);
  static std::map<int, std::shared_ptr<mb::Mesh>> cache;
  const int key = static_cast<int>(std::lround(bulk * 100.f)) * 16 + static_cast<int>(look);
  auto& cached = cache[key];
  if (cached) return cached;
  std::vector<mb::MeshPart> all;
  for (const Part& p : parts(bulk, look)) all.push_back(p.part);
  cached = mb::primitives::combine(all, "enemy");
  return cached;
}

std::vector<std::shared_ptr<mb::Material>> materials() {
  // The body is white so a tint gives exactly the life-level colour.
  static auto body = mb::Material::create({1.f, 1.f, 1.f, 1.f}, "enemy-body");
  static auto skin = mb::Material::create({0.55f, 0.72f, 0.42f, 1.f}, "enemy-skin");
  static auto dark = mb::Material::create({0.2f, 0.17f, 0.16f, 1.f}, "enemy-dark");
  static auto accent = mb::Material::create({0.62f, 0.65f, 0.7f, 1.f}, "enemy-accent");
  return {body, skin, dark, accent};
}

std::vector<std::shared_ptr<mb::Material>> kindMaterials() {
  static auto accent = mb::Material::create({1.f, 1.f, 1.f, 1.f}, "enemy-accent-kind");
  std::vector<std::shared_ptr<mb::Material>> all = materials();
  all[Accent] = accent;
  return all;
}

glm::vec4 accentColor(EnemyLook look) {
  switch (look) {
    case EnemyLook::Runner:
      return {0.2f, 0.85f, 0.8f, 1.f};  // teal goggles and scarf
    case EnemyLook::Shielded:
      return {0.84f, 0.87f, 0.92f, 1.f};  // bright steel slab and helmet
    case EnemyLook::Brute:
      return {0.95f, 0.92f, 0.8f, 1.f};  // bone spikes and plates
    case EnemyLook::Chief:
      return {1.f, 0.95f, 0.55f, 1.f};  // pale gold helmet and belt
    case EnemyLook::Hydra:
      return {0.45f, 0.92f, 0.3f, 1.f};  // venom-green heads
    case EnemyLook::Agent:
      return {0.96f, 0.96f, 0.94f, 1.f};  // a white shirt front
    case EnemyLook::Truck:
      return {0.6f, 0.85f, 1.f, 1.f};  // windscreen glass
    case EnemyLook::Drone:
      return {0.9f, 0.92f, 0.95f, 1.f};  // pale rotor discs
    case EnemyLook::Raider:
      break;
  }
  return {0.62f, 0.65f, 0.7f, 1.f};  // plain steel
}

float luminance(glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

glm::vec4 readable(glm::vec4 color) {
  const float l = luminance(color);
  if (l >= kMinLuminance) return color;
  const float lift = kMinLuminance - l;  // the same on every channel keeps the hue
  return {std::min(color.r + lift, 1.f), std::min(color.g + lift, 1.f), std::min(color.b + lift, 1.f),
          color.a};
}

glm::vec4 lifeLevelColor(int lifeLevel) {
  static const std::array<glm::vec4, kLifeLevelCount> colors = {{
      {0.85f, 0.32f, 0.25f, 1.f},  // red
      {0.95f, 0.6f, 0.2f, 1.f},    // orange
      {0.9f, 0.82f, 0.25f, 1.f},   // yellow
      {0.35f, 0.6f, 0.9f, 1.f},    // blue
      {0.62f, 0.38f, 0.85f, 1.f},  // purple
      {0.3f, 0.3f, 0.34f, 1.f},    // gunmetal: the darkest, still a shape on a dark road
      {0.2f, 0.45f, 0.22f, 1.f},   // bottle green
      {0.88f, 0.35f, 0.66f, 1.f},  // magenta
      {0.15f, 0.5f, 0.55f, 1.f},   // deep teal
  }};
  return colors[static_cast<size_t>(std::clamp(lifeLevel, 0, static_cast<int>(colors.size()) - 1))];
}

}  // namespace EnemyModel
