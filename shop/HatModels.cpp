#include "shop/HatModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/log.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "shop/HatShapes.h"

namespace hat_models {

namespace {

namespace prim = mb::primitives;
using hat_shapes::at;
using mb::MeshPart;

// Hat units are the soldier model's. The origin is the top of the helmet, whose dome is
// 0.31 wide and 0.09 tall: a hat's base sits about 0.05 below the origin with a radius of
// 0.15, wide enough to swallow the dome. Hats are a third larger than life so they read from
// the fight camera, which looks down on the army's backs from about 12 m: what the top and
// the back show matters most.
constexpr float kBase = -0.05f;
// How far the pirate hat's flaps bend back at their ends, toward each other.
constexpr float kPirateBend = 0.05f;

struct Paint {
  glm::vec4 color;
  bool glow = false;  // unlit: keeps its full colour in shade, as gold and lights should
};

struct Look {
  std::vector<MeshPart> parts;
  std::vector<Paint> paints;  // one per material slot
};

glm::vec4 rgb(float r, float g, float b) { return {r, g, b, 1.f}; }

// A quarter ellipse from the pole down to the rim: a dome `radius` wide, `height` tall over `base`.
std::vector<glm::vec2> domeProfile(float radius, float height, float base, int steps = 5) {
  std::vector<glm::vec2> p;
  for (int i = 0; i <= steps; ++i) {
    const float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(steps);
    p.push_back({radius * std::sin(a), base + height * std::cos(a)});
  }
  p.push_back({0.f, base});
  return p;
}

// Points on an upright half ellipse across the top of a dome, from -x over to +x (or over
// the other axis when `alongZ`).
std::vector<glm::vec3> archOver(float radius, float height, float base, bool alongZ, int steps = 8) {
  std::vector<glm::vec3> p;
  for (int i = 0; i <= steps; ++i) {
    const float a = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(steps);
    const float across = -radius * std::cos(a), up = base + height * std::sin(a);
    p.push_back(alongZ ? glm::vec3(0.f, up, across) : glm::vec3(across, up, 0.f));
  }
  return p;
}

// --- the shop's hats

Look beret() {
  // A soft felt disc slumped to the right, its leather band and the little stalk on top.
  Look l;
  l.paints = {{rgb(0.72f, 0.08f, 0.14f)}, {rgb(0.1f, 0.08f, 0.08f)}};
  const auto ball = prim::sphere(0.5f, 16, 8);
  l.parts.push_back({ball, at({0.035f, 0.f, -0.01f}, {0.42f, 0.13f, 0.4f}, {0, 0, -12}), 0});
  l.parts.push_back({hat_shapes::torus(0.148f, 0.02f, 18, 6), at({0, kBase + 0.01f, 0}), 1});
  l.parts.push_back(
      {prim::cylinder(0.014f, 0.05f, 6), at({0.01f, 0.075f, -0.01f}, glm::vec3(1.f), {0, 0, -12}), 0});
  return l;
}

Look topHat() {
  // A tall black stovepipe, slightly flared, with a red band and a flat brim curled at the sides.
  Look l;
  l.paints = {{rgb(0.09f, 0.09f, 0.11f)}, {rgb(0.78f, 0.1f, 0.12f)}};
  const float height = 0.34f;
  l.parts.push_back({hat_shapes::frustum(0.145f, 0.165f, height, 16), at({0, kBase, 0}), 0});
  const auto brim = hat_shapes::lathe(
      hat_shapes::sheet({{0.12f, kBase + 0.02f}, {0.22f, kBase + 0.02f}, {0.25f, kBase + 0.045f}}, 0.022f),
      20);
  l.parts.push_back(
      {hat_shapes::deform(*brim, [](glm::vec3 p) { return p + glm::vec3(0.f, 0.35f * p.x * p.x, 0.f); }),
       glm::mat4(1.f), 0});
  // The band hugs the crown just above the brim (the crown's radius there plus a hair).
  l.parts.push_back({hat_shapes::frustum(0.153f, 0.156f, 0.065f, 16), at({0, kBase + 0.03f, 0}), 1});
  return l;
}

Look cowboyHat() {
  // A pinched brown crown with a dent along the top, a dark band, and a wide brim whose sides
  // curl up while its front and back dip.
  Look l;
  l.paints = {{rgb(0.58f, 0.36f, 0.17f)}, {rgb(0.24f, 0.13f, 0.06f)}, {rgb(0.85f, 0.82f, 0.75f)}};
  const auto crown = hat_shapes::lathe(
      {{0.f, 0.19f}, {0.08f, 0.185f}, {0.13f, 0.15f}, {0.15f, 0.06f}, {0.155f, kBase}, {0.f, kBase}}, 16);
  l.parts.push_back({hat_shapes::deform(*crown,
                                        [](glm::vec3 p) {
                                          // The crease: the top is pressed down along the middle, front to
                                          // back.
                                          const float dent = 0.06f *
                                                             std::exp(-(p.x * p.x) / (0.05f * 0.05f)) *
                                                             std::max(0.f, p.y - 0.06f) / 0.13f;
                                          return glm::vec3(p.x * 0.9f, p.y - dent, p.z * 1.05f);
                                        }),
                     glm::mat4(1.f), 0});
  l.parts.push_back(
      {hat_shapes::frustum(0.162f, 0.158f, 0.05f, 16), at({0, kBase + 0.02f, 0}, {0.92f, 1.f, 1.07f}), 1});
  const auto brim = hat_shapes::lathe(
      hat_shapes::sheet({{0.12f, kBase + 0.02f}, {0.24f, kBase + 0.015f}, {0.33f, kBase + 0.03f}}, 0.02f),
      24);
  l.parts.push_back({hat_shapes::deform(*brim,
                                        [](glm::vec3 p) {
                                          // Sides up, front and back down, more so toward the edge.
                                          const float out =
                                              std::max(0.f, std::sqrt(p.x * p.x + p.z * p.z) - 0.14f) / 0.19f;
                                          const float lift =
                                              0.09f * (p.x * p.x) / 0.1f - 0.04f * (p.z * p.z) / 0.1f;
                                          return glm::vec3(p.x, p.y + lift * out * out, p.z * 0.95f);
                                        }),
                     glm::mat4(1.f), 0});
  // A silver concho on the band at the front.
  l.parts.push_back(
      {prim::cylinder(0.025f, 0.012f, 8), at({0, kBase + 0.045f, 0.176f}, glm::vec3(1.f), {90, 0, 0}), 2});
  return l;
}

Look partyHat() {
  // A pink cone with yellow rings, a pompom on the tip, worn at a jaunty angle.
  Look l;
  l.paints = {{rgb(0.95f, 0.3f, 0.62f)}, {rgb(1.f, 0.86f, 0.18f)}, {rgb(0.35f, 0.85f, 1.f)}};
  const float bottom = kBase + 0.01f, top = 0.36f, radius = 0.135f;
  constexpr int kBands = 6;
  const glm::mat4 tilt = at({0, 0, 0}, glm::vec3(1.f), {0, -6, -8});
  auto radiusAt = [&](float y) { return radius * (top - y) / (top - bottom); };
  for (int i = 0; i < kBands; ++i) {
    const float y0 = bottom + (top - bottom) * static_cast<float>(i) / kBands;
    const float y1 = bottom + (top - bottom) * static_cast<float>(i + 1) / kBands;
    std::vector<glm::vec2> profile{{radiusAt(y1), y1}, {radiusAt(y0), y0}};
    if (i == 0) profile.push_back({0.f, y0});
    if (i == kBands - 1) profile.insert(profile.begin(), {0.f, y1});
    l.parts.push_back({hat_shapes::lathe(profile, 14), tilt, i % 2});
  }
  l.parts.push_back({prim::sphere(0.055f, 10, 6), tilt * at({0, top + 0.02f, 0}), 2});
  // Dots of the pompom's colour on the pink bands.
  for (int i = 0; i < 6; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.f + 0.4f;
    const float y = bottom + (top - bottom) * (i % 2 == 0 ? 0.08f : 0.42f);
    const float r = radiusAt(y);
    l.parts.push_back({prim::sphere(0.018f, 6, 4), tilt * at({r * std::cos(a), y, r * std::sin(a)}), 2});
  }
  return l;
}

Look crown() {
  // A gold band with six spikes tipped by balls, rubies around it and red velvet inside.
  Look l;
  l.paints = {{rgb(1.f, 0.76f, 0.16f)}, {rgb(0.62f, 0.05f, 0.16f)}, {rgb(0.9f, 0.08f, 0.2f)}};
  const float low = kBase, high = 0.05f;
  l.parts.push_back(
      {hat_shapes::lathe({{0.15f, high}, {0.168f, high}, {0.158f, low}, {0.14f, low}, {0.15f, high}}, 18),
       glm::mat4(1.f), 0});
  l.parts.push_back({prim::sphere(0.5f, 14, 7), at({0, 0.02f, 0}, {0.3f, 0.17f, 0.3f}), 1});
  l.parts.push_back({prim::sphere(0.025f, 8, 5), at({0, 0.11f, 0}), 0});
  const auto spike = prim::cone(0.04f, 0.11f, 6);
  const auto ball = prim::sphere(0.02f, 6, 4);
  const auto gem = prim::sphere(0.026f, 6, 4);
  for (int i = 0; i < 6; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.f + glm::half_pi<float>();
    const glm::vec3 out{std::cos(a), 0.f, std::sin(a)};
    l.parts.push_back({spike, at(out * 0.16f + glm::vec3(0, high + 0.05f, 0)), 0});
    l.parts.push_back({ball, at(out * 0.16f + glm::vec3(0, high + 0.115f, 0)), 0});
    l.parts.push_back({gem, at(out * 0.167f + glm::vec3(0, 0.f, 0), {1.f, 1.2f, 1.f}), 2});
  }
  return l;
}

Look vikingHelmet() {
  // A steel dome with bronze band and straps, rivets, and two ivory horns sweeping up.
  Look l;
  l.paints = {{rgb(0.62f, 0.64f, 0.68f)}, {rgb(0.96f, 0.92f, 0.78f)}, {rgb(0.72f, 0.5f, 0.24f)}};
  const float r = 0.172f, h = 0.15f, base = kBase - 0.015f;
  l.parts.push_back({hat_shapes::lathe(domeProfile(r, h, base), 16), glm::mat4(1.f), 0});
  l.parts.push_back({hat_shapes::frustum(r + 0.012f, r + 0.006f, 0.045f, 16), at({0, base - 0.01f, 0}), 2});
  hat_shapes::tube(l.parts, archOver(r + 0.004f, h + 0.004f, base, false), std::vector<float>(9, 0.014f), 2,
                   6);
  hat_shapes::tube(l.parts, archOver(r + 0.004f, h + 0.004f, base, true), std::vector<float>(9, 0.014f), 2,
                   6);
  const auto rivet = prim::sphere(0.012f, 6, 4);
  for (int i = 0; i < 10; ++i) {
    const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / 10.f;
    l.parts.push_back(
        {rivet, at({(r + 0.014f) * std::cos(a), base + 0.012f, (r + 0.014f) * std::sin(a)}), 0});
  }
  for (float side : {-1.f, 1.f}) {
    std::vector<glm::vec3> horn{{0.13f, 0.0f, 0.f},    {0.21f, 0.02f, 0.f},  {0.28f, 0.08f, 0.01f},
                                {0.31f, 0.16f, 0.02f}, {0.3f, 0.24f, 0.03f}, {0.27f, 0.29f, 0.03f}};
    for (glm::vec3& p : horn) p.x *= side;
    hat_shapes::tube(l.parts, horn, {0.055f, 0.048f, 0.038f, 0.027f, 0.016f, 0.004f}, 1, 8);
  }
  return l;
}

Look chefHat() {
  // A tall white toque: a pleated band and a puffed top, pleats drawn in grey.
  Look l;
  l.paints = {{rgb(0.97f, 0.97f, 0.96f)}, {rgb(0.78f, 0.8f, 0.82f)}};
  const float bandTop = kBase + 0.16f;
  l.parts.push_back({hat_shapes::frustum(0.155f, 0.155f, bandTop - kBase, 16), at({0, kBase, 0}), 0});
  const auto pleat = prim::box();
  for (int i = 0; i < 12; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 12.f;
    const float rr = 0.156f;
    l.parts.push_back({pleat,
                       at({rr * std::cos(a), (kBase + bandTop) * 0.5f, rr * std::sin(a)},
                          {0.012f, bandTop - kBase - 0.01f, 0.012f}),
                       1});
  }
  const auto puff = prim::sphere(0.5f, 12, 7);
  l.parts.push_back({puff, at({0, bandTop + 0.07f, 0}, {0.4f, 0.22f, 0.4f}), 0});
  for (int i = 0; i < 7; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 7.f;
    l.parts.push_back(
        {puff, at({0.13f * std::cos(a), bandTop + 0.05f, 0.13f * std::sin(a)}, glm::vec3(0.17f)), 0});
  }
  return l;
}

Look wizardHat() {
  // A tall purple cone whose tip droops backward, a wide brim, a gold band and gold stars.
  Look l;
  l.paints = {{rgb(0.32f, 0.2f, 0.72f)}, {rgb(1.f, 0.84f, 0.2f)}};
  const auto brim = hat_shapes::lathe(
      hat_shapes::sheet({{0.12f, kBase + 0.025f}, {0.22f, kBase + 0.015f}, {0.29f, kBase - 0.01f}}, 0.018f),
      22);
  l.parts.push_back({brim, glm::mat4(1.f), 0});
  hat_shapes::tube(l.parts,
                   {{0, kBase + 0.02f, 0},
                    {0, 0.12f, -0.005f},
                    {0, 0.25f, -0.03f},
                    {0, 0.36f, -0.08f},
                    {0, 0.42f, -0.16f},
                    {0, 0.42f, -0.22f}},
                   {0.15f, 0.115f, 0.08f, 0.05f, 0.025f, 0.006f}, 0, 12);
  l.parts.push_back({hat_shapes::frustum(0.152f, 0.142f, 0.035f, 14), at({0, kBase + 0.025f, 0}), 1});
  const auto star = hat_shapes::star(0.04f, 0.017f, 0.012f);
  // On the cone's skin, facing out: front, back (what the fight camera sees) and the sides.
  struct Spot {
    float angle, y, size;
  };
  for (const Spot& s : {Spot{90.f, 0.1f, 1.f}, Spot{270.f, 0.07f, 1.1f}, Spot{225.f, 0.2f, 0.8f},
                        Spot{0.f, 0.14f, 0.8f}, Spot{160.f, 0.19f, 0.7f}}) {
    const float a = s.angle, y = s.y, size = s.size;
    const float t = glm::radians(a);
    const float rr = 0.15f - (0.15f - 0.08f) * (y - kBase) / (0.25f - kBase) + 0.004f;
    const glm::vec3 p{rr * std::cos(t), y, rr * std::sin(t)};
    l.parts.push_back({star, at(p, glm::vec3(size), {-12.f, 90.f - a, 0.f}), 1});
  }
  return l;
}

Look pirateHat() {
  // A black bicorne: two upturned half-moon flaps, gold trim along their edges and a skull
  // and crossbones on each.
  Look l;
  l.paints = {{rgb(0.1f, 0.1f, 0.12f)}, {rgb(0.98f, 0.76f, 0.22f)}, {rgb(0.97f, 0.96f, 0.92f)}};
  l.parts.push_back({hat_shapes::lathe(domeProfile(0.155f, 0.12f, kBase), 14), glm::mat4(1.f), 0});
  constexpr int kSteps = 12;
  const float halfWidth = 0.27f, height = 0.19f;
  std::vector<glm::vec2> flap;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = glm::pi<float>() * static_cast<float>(i) / kSteps;
    // A half ellipse, squarer at the top so the flap reads as a wall and not a disc.
    const float s = std::max(0.f, std::sin(a));  // not a hair below zero at the ends: no root of that
    flap.push_back({halfWidth * std::cos(a), height * std::pow(s, 0.7f)});
  }
  // Each flap bends back at its ends, so the two meet at the sides like a real bicorne's.
  const auto bend = [](glm::vec3 p) {
    return p - glm::vec3(0.f, 0.f, kPirateBend * (p.x * p.x) / (0.27f * 0.27f));
  };
  const auto flapMesh = hat_shapes::deform(*hat_shapes::plate(flap, {0.f, 0.02f}, 0.02f), bend);
  const auto bone = prim::box({0.16f, 0.022f, 0.01f});
  const auto skull = prim::sphere(0.04f, 8, 5);
  const auto jaw = prim::box({0.045f, 0.03f, 0.02f});
  for (float side : {1.f, -1.f}) {
    // Front flap at +z leaning forward, back flap at -z leaning back.
    const glm::mat4 place =
        at({0, kBase + 0.01f, 0.05f * side}, glm::vec3(1.f), {12.f, side > 0 ? 0.f : 180.f, 0.f});
    l.parts.push_back({flapMesh, place, 0});
    std::vector<glm::vec3> trim;
    for (const glm::vec2& p : flap) trim.push_back(glm::vec3(place * glm::vec4(bend({p.x, p.y, 0.f}), 1.f)));
    hat_shapes::tube(l.parts, trim, std::vector<float>(trim.size(), 0.013f), 1, 6);
    const glm::mat4 face = place * at({0, 0.1f, 0.013f});
    l.parts.push_back({bone, face * at({0, -0.01f, 0}, glm::vec3(1.f), {0, 0, 35}), 2});
    l.parts.push_back({bone, face * at({0, -0.01f, 0}, glm::vec3(1.f), {0, 0, -35}), 2});
    l.parts.push_back({skull, face * at({0, 0.012f, 0.008f}, {1.f, 1.f, 0.6f}), 2});
    l.parts.push_back({jaw, face * at({0, -0.03f, 0.01f}), 2});
  }
  return l;
}

Look strawHat() {
  // A wide straw brim drooping a little, a round crown, a red ribbon and woven rings.
  Look l;
  l.paints = {{rgb(0.95f, 0.82f, 0.45f)}, {rgb(0.82f, 0.12f, 0.1f)}, {rgb(0.78f, 0.62f, 0.3f)}};
  l.parts.push_back(
      {hat_shapes::lathe({{0.f, 0.1f}, {0.09f, 0.095f}, {0.138f, 0.06f}, {0.15f, kBase}, {0.f, kBase}}, 16),
       glm::mat4(1.f), 0});
  l.parts.push_back(
      {hat_shapes::lathe(
           hat_shapes::sheet({{0.13f, kBase + 0.015f}, {0.25f, kBase}, {0.34f, kBase - 0.03f}}, 0.018f), 24),
       glm::mat4(1.f), 0});
  l.parts.push_back({hat_shapes::frustum(0.156f, 0.15f, 0.05f, 16), at({0, kBase + 0.015f, 0}), 1});
  // Rings along the brim's upper face, half sunk into it.
  l.parts.push_back({hat_shapes::torus(0.2f, 0.006f, 24, 4), at({0, kBase + 0.0185f, 0}), 2});
  l.parts.push_back({hat_shapes::torus(0.29f, 0.006f, 28, 4), at({0, kBase - 0.008f, 0}), 2});
  l.parts.push_back({hat_shapes::torus(0.105f, 0.006f, 16, 4), at({0, 0.085f, 0}), 2});
  return l;
}

Look santaHat() {
  // A red stocking cap flopping back over the shoulder, white fur rim and pompom.
  Look l;
  l.paints = {{rgb(0.86f, 0.08f, 0.1f)}, {rgb(0.98f, 0.98f, 0.97f)}};
  l.parts.push_back({hat_shapes::torus(0.15f, 0.045f, 18, 7), at({0, kBase + 0.02f, 0}), 1});
  // Up, over to the right and down beside the ear, trailing a little backward.
  const std::vector<glm::vec3> path{
      {0, kBase + 0.02f, 0},   {0, 0.06f, -0.005f},     {0.015f, 0.14f, -0.02f},  {0.05f, 0.2f, -0.035f},
      {0.1f, 0.225f, -0.045f}, {0.155f, 0.21f, -0.05f}, {0.195f, 0.165f, -0.05f}, {0.215f, 0.105f, -0.045f}};
  hat_shapes::tube(l.parts, path, {0.145f, 0.135f, 0.11f, 0.085f, 0.065f, 0.05f, 0.038f, 0.03f}, 0, 12);
  l.parts.push_back({prim::sphere(0.055f, 10, 6), at(path.back() + glm::vec3(0.005f, -0.03f, 0.f)), 1});
  return l;
}

Look propellerCap() {
  // A beanie in four colours with a visor, and a propeller on a stalk.
  Look l;
  l.paints = {{rgb(0.92f, 0.16f, 0.14f)},
              {rgb(1.f, 0.85f, 0.12f)},
              {rgb(0.16f, 0.42f, 0.92f)},
              {rgb(0.18f, 0.72f, 0.3f)}};
  const auto profile = domeProfile(0.158f, 0.125f, kBase, 5);
  for (int q = 0; q < 4; ++q) {
    const float from = 45.f + 90.f * static_cast<float>(q);
    // The quarter at +z (front) is red, then green, blue and yellow around.
    l.parts.push_back({hat_shapes::lathe(profile, 4, from, from + 90.f), glm::mat4(1.f),
                       std::array{0, 3, 2, 1}[static_cast<size_t>(q)]});
  }
  std::vector<glm::vec2> visor;
  for (int i = 0; i <= 10; ++i) {
    const float a = glm::pi<float>() * static_cast<float>(i) / 10.f;
    visor.push_back({0.15f * std::cos(a), 0.1f * std::sin(a)});
  }
  l.parts.push_back({hat_shapes::plate(visor, {0.f, 0.02f}, 0.014f),
                     at({0, kBase + 0.005f, 0.1f}, glm::vec3(1.f), {100, 0, 0}), 2});
  l.parts.push_back({prim::cylinder(0.013f, 0.07f, 6), at({0, kBase + 0.125f + 0.03f, 0}), 1});
  l.parts.push_back({prim::sphere(0.024f, 8, 5), at({0, kBase + 0.2f, 0}), 0});
  const auto blade = prim::box({0.15f, 0.012f, 0.055f});
  for (int b = 0; b < 2; ++b) {
    const float side = b == 0 ? 1.f : -1.f;
    // Each blade pitched against the other, as a propeller's are.
    l.parts.push_back({blade,
                       at({0, kBase + 0.2f, 0}, glm::vec3(1.f), {0, 30, 0}) *
                           at({0.085f * side, 0, 0}, glm::vec3(1.f), {18 * side, 0, 0}),
                       b == 0 ? 2 : 0});
  }
  return l;
}

// --- the mystery hats: glowing, golden, the prizes of the gifts

Look halo() {
  // A glowing gold ring floating above the head with sparkles around it.
  Look l;
  l.paints = {{rgb(1.f, 0.86f, 0.3f), true}, {rgb(1.f, 1.f, 0.82f), true}};
  const float y = 0.14f;
  l.parts.push_back({hat_shapes::torus(0.16f, 0.03f, 24, 8), at({0, y, 0}, glm::vec3(1.f), {10, 0, 0}), 0});
  l.parts.push_back(
      {hat_shapes::torus(0.16f, 0.012f, 24, 5), at({0, y + 0.028f, -0.005f}, glm::vec3(1.f), {10, 0, 0}), 1});
  const auto sparkle = prim::sphere(0.035f, 4, 2);  // a diamond
  struct Spot {
    float angle, dy, size;
  };
  for (const Spot& s : {Spot{40.f, 0.06f, 1.f}, Spot{160.f, 0.09f, 0.7f}, Spot{250.f, 0.04f, 0.85f},
                        Spot{320.f, 0.1f, 0.6f}}) {
    const float dy = s.dy, size = s.size;
    const float t = glm::radians(s.angle);
    l.parts.push_back(
        {sparkle, at({0.22f * std::cos(t), y + dy, 0.22f * std::sin(t)}, {size, size * 1.8f, size}), 1});
  }
  return l;
}

Look trafficCone() {
  // An orange cone on a black rubber foot, its two reflective bands glowing.
  Look l;
  l.paints = {{rgb(1.f, 0.42f, 0.04f)}, {rgb(0.95f, 1.f, 0.9f), true}, {rgb(0.13f, 0.13f, 0.14f)}};
  l.parts.push_back({prim::box({0.3f, 0.035f, 0.3f}), at({0, -0.03f, 0}), 2});
  const float bottom = -0.013f, top = 0.4f, r0 = 0.13f, r1 = 0.022f;
  auto radiusAt = [&](float y) { return r0 + (r1 - r0) * (y - bottom) / (top - bottom); };
  // Orange, white, orange, white, orange from the foot up.
  const float cuts[] = {bottom, 0.1f, 0.16f, 0.23f, 0.28f, top};
  for (int i = 0; i < 5; ++i) {
    const float y0 = cuts[i], y1 = cuts[i + 1];
    std::vector<glm::vec2> profile{{radiusAt(y1), y1}, {radiusAt(y0), y0}};
    if (i == 0) profile.push_back({0.f, y0});
    if (i == 4) profile.insert(profile.begin(), {0.f, y1});
    l.parts.push_back({hat_shapes::lathe(profile, 14), glm::mat4(1.f), i % 2});
  }
  return l;
}

Look samuraiKabuto() {
  // A black lacquered bowl with a flared red neck guard of three plates, turned-back side
  // flaps, a golden crest of two tall blades and a sun disc, and a gold ring on top.
  Look l;
  l.paints = {{rgb(0.12f, 0.1f, 0.13f)}, {rgb(0.7f, 0.1f, 0.1f)}, {rgb(1.f, 0.8f, 0.25f), true}};
  const float r = 0.17f, h = 0.14f, base = kBase - 0.01f;
  l.parts.push_back({hat_shapes::lathe(domeProfile(r, h, base), 16), glm::mat4(1.f), 0});
  // Ribs of the bowl, front to back and across.
  hat_shapes::tube(l.parts, archOver(r + 0.003f, h + 0.003f, base, true), std::vector<float>(9, 0.008f), 2,
                   5);
  hat_shapes::tube(l.parts, archOver(r + 0.003f, h + 0.003f, base, false), std::vector<float>(9, 0.008f), 2,
                   5);
  l.parts.push_back({hat_shapes::torus(0.025f, 0.009f, 10, 4), at({0, base + h + 0.006f, 0}), 2});
  // The neck guard leaves the face free: it runs round from one cheek, past the back, to the other.
  for (int i = 0; i < 3; ++i) {
    const float y = base - 0.005f - 0.04f * static_cast<float>(i);
    const float in = r - 0.005f + 0.025f * static_cast<float>(i), out = in + 0.07f;
    l.parts.push_back(
        {hat_shapes::lathe(hat_shapes::sheet({{in, y}, {out, y - 0.045f}}, 0.016f), 16, 140.f, 400.f),
         glm::mat4(1.f), 1});
    l.parts.push_back(
        {hat_shapes::lathe(hat_shapes::sheet({{out - 0.004f, y - 0.043f}, {out + 0.004f, y - 0.047f}}, 0.02f),
                           16, 140.f, 400.f),
         glm::mat4(1.f), 2});
  }
  for (float side : {-1.f, 1.f}) {
    // Side flaps turned back beside the face.
    l.parts.push_back(
        {prim::box({0.1f, 0.075f, 0.016f}),
         at({0.17f * side, base - 0.01f, 0.08f}, glm::vec3(1.f), {0.f, 60.f * side, 10.f * side}), 1});
    // The crest's blades rise from the brow in a wide V, flattened front to back.
    std::vector<glm::vec3> blade{{0.02f * side, base + 0.02f, 0.16f},
                                 {0.06f * side, base + 0.12f, 0.17f},
                                 {0.11f * side, base + 0.22f, 0.16f},
                                 {0.16f * side, base + 0.3f, 0.13f},
                                 {0.18f * side, base + 0.34f, 0.11f}};
    std::vector<MeshPart> parts;
    hat_shapes::tube(parts, blade, {0.03f, 0.034f, 0.03f, 0.02f, 0.005f}, 2, 8);
    for (MeshPart& p : parts) {
      // Flatten each segment about the blade's plane (z of its first point).
      p.transform = at({0, 0, 0.15f}) * at({0, 0, 0}, {1.f, 1.f, 0.35f}) * at({0, 0, -0.15f}) * p.transform;
      l.parts.push_back(p);
    }
  }
  l.parts.push_back({prim::cylinder(0.045f, 0.016f, 12),
                     at({0, base + 0.045f, r - 0.005f}, glm::vec3(1.f), {90, 0, 0}), 2});
  return l;
}

struct Entry {
  std::string_view id;
  Look (*build)();
};

// Shop order, then the mystery hats.
const std::vector<Entry>& entries() {
  static const std::vector<Entry> all{
      {"beret", beret},
      {"top_hat", topHat},
      {"cowboy_hat", cowboyHat},
      {"party_hat", partyHat},
      {"crown", crown},
      {"viking_helmet", vikingHelmet},
      {"chef_hat", chefHat},
      {"wizard_hat", wizardHat},
      {"pirate_hat", pirateHat},
      {"straw_hat", strawHat},
      {"santa_hat", santaHat},
      {"propeller_cap", propellerCap},
      {"halo", halo},
      {"traffic_cone", trafficCone},
      {"samurai_kabuto", samuraiKabuto},
  };
  return all;
}

struct Built {
  std::shared_ptr<mb::Mesh> mesh;
  std::vector<std::shared_ptr<mb::Material>> materials;
};

// Built once per hat for the whole run: every wearer shares the mesh and the materials, so a
// hat costs one batch per material however many soldiers wear it.
const Built* built(std::string_view id) {
  static std::map<std::string, Built, std::less<>> cache;
  if (auto it = cache.find(id); it != cache.end()) return &it->second;
  for (const Entry& e : entries()) {
    if (e.id != id) continue;
    const Look look = e.build();
    Built b;
    b.mesh = prim::combine(look.parts, "hat-" + std::string(id));
    for (size_t i = 0; i < look.paints.size(); ++i) {
      auto m = mb::Material::create(look.paints[i].color, "hat-" + std::string(id) + "-" + std::to_string(i));
      m->unlit = look.paints[i].glow;
      b.materials.push_back(std::move(m));
    }
    return &cache.emplace(std::string(id), std::move(b)).first->second;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string_view> Ids() {
  std::vector<std::string_view> ids;
  for (const Entry& e : entries()) ids.push_back(e.id);
  return ids;
}

bool Has(std::string_view id) {
  const auto& all = entries();
  return std::any_of(all.begin(), all.end(), [&](const Entry& e) { return e.id == id; });
}

mb::GameObject* Build(mb::SceneManager& scenes, std::string_view id, mb::Transform* parent) {
  const Built* hat = Has(id) ? built(id) : nullptr;
  if (!hat) {
    mb::log::error("Unknown hat : " + std::string(id));
    return nullptr;
  }
  mb::GameObject* object = scenes.create(std::string(id), parent);
  // Drawn by the cameras that draw its wearer.
  if (parent) object->setLayer(parent->gameObject().layer());
  auto* renderer = object->addComponent<mb::MeshRenderer>();
  renderer->setMesh(hat->mesh);
  renderer->setMaterials(hat->materials);
  return object;
}

}  // namespace hat_models
