/*
 * Builds the scenery of each world, and of the endless arena, from primitive shapes. The prop
 * functions describe shapes around their own origin, and prop combines and caches them by name;
 * Builder then places copies under a root with one material per slot. BuildDecor lays the land
 * strips and the road, lets buildProps dress the chosen world, and adds hidden obstacles that it
 * hands to the DecorScript. The road runs along z, centred on x = 0. Land gaps, bridge positions
 * and the zones kept free of props are separate numbers that have to agree.
 */
#include "flow/DecorModel.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "flow/DecorScript.h"
#include "flow/GameLayers.h"
#include "flow/WorldScript.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

using MaterialList = std::vector<std::shared_ptr<mb::Material>>;
using TypeWorld = WorldScript::TypeWorld;

// Colours are given as RGB; the alpha is fixed at 1.
std::shared_ptr<mb::Material> flat(glm::vec3 rgb, const std::string& name) {
  return mb::Material::shared(glm::vec4(rgb, 1.f), name);
}

// Angles are in degrees. A point is scaled first, then turned about z, x and y in that order, then
// moved, so the scale acts along the part's own axes: a cactus stub scaled to 0.3 in height and
// turned 90 about z becomes 0.3 long along x.
glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1.f), glm::vec3 euler = glm::vec3(0.f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p);
  if (euler.y != 0.f) m = glm::rotate(m, glm::radians(euler.y), {0, 1, 0});
  if (euler.x != 0.f) m = glm::rotate(m, glm::radians(euler.x), {1, 0, 0});
  if (euler.z != 0.f) m = glm::rotate(m, glm::radians(euler.z), {0, 0, 1});
  return glm::scale(m, scale);
}

// Props are combined once per kind and shared by every copy, all their slots drawn at once.
std::shared_ptr<mb::Mesh> prop(const std::string& name,
                               const std::function<std::vector<mb::MeshPart>()>& parts) {
  // The name alone is the key and parts() runs just on the first request, so whatever changes the
  // shape must be part of the name. The static map keeps each mesh alive after the scene that
  // asked for it is gone.
  static std::map<std::string, std::shared_ptr<mb::Mesh>> cache;
  auto& mesh = cache[name];
  if (!mesh) {
    mesh = mb::primitives::combine(parts(), name);
    mb::drawSlotsTogether(mesh);
  }
  return mesh;
}

namespace prim = mb::primitives;

std::shared_ptr<mb::Mesh> cactus() {
  return prop("cactus", [] {
    // One unit wide and one high, so the scales below read as sizes. The trunk is 2.4 high with
    // its centre at 1.2, which stands it on y = 0; each arm is a short sideways stub and an
    // upright piece.
    const auto stem = prim::cylinder(0.5f, 1.f, 8);
    return std::vector<mb::MeshPart>{
        {stem, at({0, 1.2f, 0}, {0.6f, 2.4f, 0.6f})},
        {stem, at({0.45f, 1.2f, 0}, {0.34f, 0.3f, 0.34f}, {0, 0, 90.f})},
        {stem, at({0.62f, 1.6f, 0}, {0.32f, 0.9f, 0.32f})},
        {stem, at({-0.42f, 0.9f, 0}, {0.34f, 0.3f, 0.34f}, {0, 0, 90.f})},
        {stem, at({-0.58f, 1.2f, 0}, {0.3f, 0.7f, 0.3f})},
    };
  });
}

// Slot 0 trunk, slot 1 crown.
std::shared_ptr<mb::Mesh> pine() {
  // The cones overlap, the lower reaching 3.2 and the upper starting at 2.05, so no gap shows
  // between the tiers.
  return prop("pine", [] {
    return std::vector<mb::MeshPart>{
        {prim::cylinder(0.22f, 1.f, 6), at({0, 0.5f, 0}), 0},
        {prim::cone(1.3f, 2.4f, 8), at({0, 2.0f, 0}), 1},
        {prim::cone(0.95f, 1.9f, 8), at({0, 3.0f, 0}), 1},
    };
  });
}

// Slot 0 is the trunk and slot 1 the crown, the same order as the pine, so both take a trunk and a
// leaf material.
std::shared_ptr<mb::Mesh> broadleaf() {
  return prop("broadleaf", [] {
    return std::vector<mb::MeshPart>{
        {prim::cylinder(0.25f, 1.6f, 6), at({0, 0.8f, 0}), 0},
        {prim::sphere(1.2f, 9, 6), at({0, 2.3f, 0}, {1.f, 0.85f, 1.f}), 1},
        {prim::sphere(0.8f, 8, 5), at({0.6f, 2.0f, 0.3f}), 1},
    };
  });
}

// Slot 0 is the trunk and slot 1 the leaves.
std::shared_ptr<mb::Mesh> palm() {
  return prop("palm", [] {
    std::vector<mb::MeshPart> parts;
    const auto segment = prim::cylinder(0.2f, 1.f, 6);
    // Four segments, each 1 high but only 0.95 above the last, so they overlap a little. The 0.12
    // sideways step follows the 7 degree lean (0.95 times its tangent is about 0.12), and the
    // width tapers from 1 to 0.76.
    for (int i = 0; i < 4; ++i)
      parts.push_back(
          {segment,
           at({0.12f * static_cast<float>(i), 0.5f + 0.95f * static_cast<float>(i), 0},
              glm::vec3(1.f - 0.08f * static_cast<float>(i), 1.f, 1.f - 0.08f * static_cast<float>(i)),
              {0, 0, -7.f}),
           0});
    const auto leaf = prim::box();
    // Six long boxes cross at the top of the trunk, 60 degrees apart. Each is centred there and
    // dips at one end; the one half a turn away dips at the other, which makes the crown droop all
    // round.
    for (int i = 0; i < 6; ++i)
      parts.push_back(
          {leaf, at({0.45f, 3.9f, 0}, {0.5f, 0.06f, 2.2f}, {60.f * static_cast<float>(i), 25.f, 0}), 1});
    return parts;
  });
}

// Both flattened spheres reach below y = 0, the larger to -0.45, so the rock looks sunk into the
// ground rather than resting on a point.
std::shared_ptr<mb::Mesh> rock() {
  return prop("rock", [] {
    return std::vector<mb::MeshPart>{{prim::sphere(1.f, 7, 5), at({0, 0.3f, 0}, {1.3f, 0.75f, 1.f})},
                                     {prim::sphere(0.6f, 6, 4), at({0.8f, 0.2f, 0.3f}, {1.f, 0.7f, 1.f})}};
  });
}

// Slot 0 snow, slot 1 carrot, slot 2 coal.
std::shared_ptr<mb::Mesh> snowman() {
  return prop("snowman", [] {
    // The radius is 0.5, so each uniform scale below is a diameter: 1.2, 0.85 and 0.6 for the
    // body, 0.08 for the eyes. The face looks towards -z, and the -90 degree turn points the nose
    // that way.
    const auto ball = prim::sphere(0.5f, 10, 7);
    return std::vector<mb::MeshPart>{
        {ball, at({0, 0.55f, 0}, glm::vec3(1.2f)), 0},
        {ball, at({0, 1.35f, 0}, glm::vec3(0.85f)), 0},
        {ball, at({0, 1.95f, 0}, glm::vec3(0.6f)), 0},
        {prim::cone(0.07f, 0.35f, 6), at({0, 1.95f, -0.4f}, glm::vec3(1.f), {-90.f, 0, 0}), 1},
        {ball, at({0.1f, 2.05f, -0.26f}, glm::vec3(0.08f)), 2},
        {ball, at({-0.1f, 2.05f, -0.26f}, glm::vec3(0.08f)), 2},
        {prim::cylinder(0.28f, 0.3f, 8), at({0, 2.35f, 0}), 2},
    };
  });
}

std::shared_ptr<mb::Mesh> sandbags() {
  return prop("sandbags", [] {
    std::vector<mb::MeshPart> parts;
    const auto bag = prim::box();
    // Rows of 4, 3 and 2 bags. Each row shifts by half a step, so a bag rests over a joint: the
    // first bag of row 1 is at x = -0.62, between those at -0.93 and -0.31.
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < 4 - row; ++i)
        parts.push_back({bag, at({(static_cast<float>(i) - 1.5f + 0.5f * static_cast<float>(row)) * 0.62f,
                                  0.18f + 0.34f * static_cast<float>(row), 0},
                                 {0.6f, 0.34f, 0.42f})});
    return parts;
  });
}

std::shared_ptr<mb::Mesh> tankTrap() {
  return prop("tank-trap", [] {
    const auto beam = prim::box();
    return std::vector<mb::MeshPart>{{beam, at({0, 0.5f, 0}, {0.16f, 1.4f, 0.16f}, {0, 0, 45.f})},
                                     {beam, at({0, 0.5f, 0}, {0.16f, 1.4f, 0.16f}, {0, 0, -45.f})},
                                     {beam, at({0, 0.5f, 0}, {0.16f, 1.4f, 0.16f}, {45.f, 90.f, 0})}};
  });
}

// Three wall pieces 3.2, 2.2 and 1.2 high give a broken outline, with a fallen block in front.
// Every centre is at half the height, so all of them stand on y = 0.
std::shared_ptr<mb::Mesh> ruin() {
  return prop("ruin", [] {
    const auto block = prim::box();
    return std::vector<mb::MeshPart>{{block, at({0, 1.1f, 0}, {3.f, 2.2f, 0.5f})},
                                     {block, at({1.9f, 0.6f, 0}, {0.8f, 1.2f, 0.5f})},
                                     {block, at({-1.8f, 1.6f, 0}, {0.6f, 3.2f, 0.5f})},
                                     {block, at({0.6f, 0.15f, 0.7f}, {0.7f, 0.3f, 0.6f}, {0, 20.f, 0})}};
  });
}

// Slot 0 dark rock, slot 1 glowing lava.
std::shared_ptr<mb::Mesh> lavaRock() {
  return prop("lava-rock", [] {
    // The lava disc is 0.04 thick with its centre at 0.02, which puts its top just above the
    // ground instead of level with it.
    return std::vector<mb::MeshPart>{
        {prim::sphere(1.f, 7, 5), at({0, 0.4f, 0}, {1.2f, 0.9f, 1.f}), 0},
        {prim::cylinder(1.f, 0.04f, 10), at({1.2f, 0.02f, 0.4f}, {1.2f, 1.f, 0.9f}), 1}};
  });
}

std::shared_ptr<mb::Mesh> volcano() {
  return prop("volcano", [] {
    // The lava disc tops out at 26.05, a little above the cone's tip at 26, so the tip stays
    // covered.
    return std::vector<mb::MeshPart>{{prim::cone(22.f, 26.f, 14), at({0, 13.f, 0}), 0},
                                     {prim::cylinder(4.f, 0.5f, 12), at({0, 25.8f, 0}), 1}};
  });
}

// The deck's slab, in the bridge's own space: its top is the surface walked on.
constexpr float kDeckCentreY = -0.1f, kDeckHeight = 0.4f, kDeckWidth = 8.f;

// Slot 0 deck, slot 1 railings and pillars.
std::shared_ptr<mb::Mesh> bridge(float length, bool cables) {
  // The length enters the name as a whole number, so 20.2 and 20.7 would share one mesh; callers
  // should keep to whole lengths.
  const std::string name = "bridge-" + std::to_string(static_cast<int>(length)) + (cables ? "-cables" : "");
  return prop(name, [length, cables] {
    const auto block = prim::box();
    // The slab runs from -0.3 to 0.1 in height, from the same constants that placeBridge gives the
    // collider.
    std::vector<mb::MeshPart> parts{{block, at({0, kDeckCentreY, 0}, {kDeckWidth, kDeckHeight, length}), 0}};
    for (float side : {-1.f, 1.f}) {
      parts.push_back({block, at({side * 3.9f, 0.5f, 0}, {0.15f, 0.12f, length}), 1});
      // Railing posts stand every 3 units, starting 1 in from the end: for length 20 that is z =
      // -9 to 9, seven a side.
      for (float z = -length / 2.f + 1.f; z <= length / 2.f - 1.f; z += 3.f)
        parts.push_back({block, at({side * 3.9f, 0.25f, z}, {0.12f, 0.5f, 0.12f}), 1});
      // Pillars hang from y = 0 down to -5 every 12 units, starting 4 in from the end: for length
      // 20 they are at z = -6 and 6.
      for (float z = -length / 2.f + 4.f; z <= length / 2.f - 4.f; z += 12.f)
        parts.push_back({block, at({side * 3.6f, -2.5f, z}, {0.9f, 5.f, 0.9f}), 1});
      if (cables) {
        parts.push_back({block, at({side * 4.3f, 5.f, 0}, {0.5f, 10.f, 0.5f}), 1});
        // One sloping cable each way from the tower at mid-span. The sign of the 18 degree tilt
        // follows the end, so both fall away from the tower. The factor 1.1 makes up for the
        // slope: at length 110 a cable of 60.5 covers about 57.5 along z, enough for the 55 of
        // half a bridge.
        for (float end : {-1.f, 1.f})
          parts.push_back({block,
                           at({side * 4.3f, 5.f, end * length / 4.f}, {0.08f, 0.08f, length / 2.f * 1.1f},
                              {end * 18.f, 0, 0}),
                           1});
      }
    }
    return parts;
  });
}

// The bands are 0.02 wider in radius than the barrel, so they stand out from its side instead of
// sharing its surface.
std::shared_ptr<mb::Mesh> barrel() {
  return prop("barrel", [] {
    return std::vector<mb::MeshPart>{{prim::cylinder(0.4f, 1.f, 10), at({0, 0.5f, 0}), 0},
                                     {prim::cylinder(0.42f, 0.08f, 10), at({0, 0.2f, 0}), 1},
                                     {prim::cylinder(0.42f, 0.08f, 10), at({0, 0.8f, 0}), 1}};
  });
}

// The band is 0.05 wider than the box, which keeps it visible on all four sides.
std::shared_ptr<mb::Mesh> crate() {
  return prop("crate", [] {
    return std::vector<mb::MeshPart>{{prim::box(), at({0, 0.45f, 0}, glm::vec3(0.9f)), 0},
                                     {prim::box(), at({0, 0.45f, 0}, {0.95f, 0.12f, 0.95f}), 1}};
  });
}

// Creates objects as children of one root, so positions are in the root's space. It holds
// references to the scene manager and the root, and must not outlive them.
class Builder {
 public:
  Builder(mb::SceneManager& scenes, mb::Transform& root) : scenes_(scenes), root_(root) {}

  // Materials are listed in slot order, so the list has to match the slots of the mesh. Yaw is in
  // degrees.
  mb::GameObject* place(const char* name, std::shared_ptr<mb::Mesh> mesh, MaterialList materials, glm::vec3 p,
                        float yaw = 0.f, glm::vec3 scale = glm::vec3(1.f)) {
    mb::GameObject* go = scenes_.create(name, &root_);
    go->transform().setLocalPosition(p);
    go->transform().setLocalEulerAngles({0.f, yaw, 0.f});
    go->transform().setLocalScale(scale);
    mb::MeshRenderer* r = go->addComponent<mb::MeshRenderer>();
    r->setMesh(std::move(mesh));
    r->setMaterials(std::move(materials));
    return go;
  }

 private:
  mb::SceneManager& scenes_;
  mb::Transform& root_;
};

// A bridge whose deck is also the floor under it: what lands or is carried over the bridge
// comes to rest on the planks, not on the ground hidden beneath them.
void placeBridge(Builder& b, float length, bool cables, MaterialList materials, glm::vec3 p) {
  mb::GameObject* go = b.place("Bridge", bridge(length, cables), std::move(materials), p);
  go->setLayer(GameLayers::Floor);
  // The collider covers the slab and not the railings. Placed at height 0.02, its top is at 0.12,
  // above the road's 0.02.
  auto* deck = go->addComponent<mb::BoxCollider>();
  deck->setCenter({0.f, kDeckCentreY, 0.f});
  deck->setSize({kDeckWidth, kDeckHeight, length});
}

// Spots along both sides of the road, a fixed pattern per world so its look is always the same.
template <class F>
void alongRoad(int count, float nearX, float spread, int salt, F&& put) {
  for (int i = 0; i < count; ++i) {
    for (float side : {-1.f, 1.f}) {
      // A repeatable number from 0 to 16 that sets the place and is handed on to choose the prop,
      // its turn and its size. Changing any constant here rearranges every world that uses it,
      // whereas a new salt changes one.
      const int h = (i * 37 + salt * 11 + (side > 0 ? 5 : 0)) % 17;
      const float z =
          -4.f + 8.5f * static_cast<float>(i) + (side > 0 ? 4.f : 0.f) + static_cast<float>(h % 3);
      // The distance from the middle runs from nearX to nearX + spread. For i = 1, salt 1, nearX 5
      // and spread 7, the right side gets h = 53 % 17 = 2, so x = 5.875 and z = 10.5.
      const float x = side * (nearX + spread * static_cast<float>(h) / 16.f);
      put(x, z, h);
    }
  }
}

// Worlds without a case get no props. The materials made before the switch are those that several
// props or worlds may use; the rest are made in their case.
void buildProps(Builder& b, TypeWorld world) {
  const auto trunk = flat({0.45f, 0.32f, 0.22f}, "decor-trunk");
  const auto leaves = flat({0.28f, 0.55f, 0.3f}, "decor-leaves");
  const auto stone = flat({0.58f, 0.58f, 0.6f}, "decor-stone");
  const auto water = flat({0.25f, 0.55f, 0.78f}, "decor-water");
  const auto metal = flat({0.32f, 0.33f, 0.35f}, "decor-metal");
  auto lava = mb::Material::shared({1.f, 0.45f, 0.1f, 1.f}, "decor-lava");
  // Drawn without lighting, so the lava keeps its full colour in shade.
  lava->unlit = true;
  switch (world) {
    case TypeWorld::Desert: {
      const auto green = flat({0.36f, 0.6f, 0.32f}, "decor-cactus");
      const auto sandstone = flat({0.82f, 0.62f, 0.42f}, "decor-sandstone");
      alongRoad(13, 5.f, 7.f, 1, [&](float x, float z, int h) {
        // Six of the 17 values of h are multiples of 3, so rocks are the rarer choice. Their scale
        // goes from 1 to 1.3.
        if (h % 3 == 0)
          b.place("Rock", rock(), {sandstone}, {x, 0, z}, 25.f * static_cast<float>(h),
                  glm::vec3(1.f + 0.1f * static_cast<float>(h % 4)));
        else
          b.place("Cactus", cactus(), {green}, {x, 0, z}, 40.f * static_cast<float>(h),
                  glm::vec3(0.9f + 0.05f * static_cast<float>(h % 5)));
      });
      break;
    }
    case TypeWorld::Twin_Bridge: {
      b.place("Water", prim::plane(400.f), {water}, {0, -0.6f, 60});
      // Bridges 20 long centred on 22 and 58 span z = 12 to 32 and 48 to 68, exactly the gaps
      // BuildDecor leaves in the land. The zones skipped below add 2 on each side. Moving a bridge
      // means changing all three.
      for (float z : {22.f, 58.f})
        placeBridge(b, 20.f, false, {flat({0.55f, 0.4f, 0.28f}, "decor-planks"), trunk}, {0, 0.02f, z});
      alongRoad(13, 5.5f, 7.f, 2, [&](float x, float z, int h) {
        if ((z > 10.f && z < 34.f) || (z > 46.f && z < 70.f)) return;  // the river under the bridges
        b.place("Pine", pine(), {trunk, leaves}, {x, 0, z}, 30.f * static_cast<float>(h),
                glm::vec3(0.9f + 0.05f * static_cast<float>(h % 4)));
      });
      break;
    }
    case TypeWorld::Warzone: {
      const auto sand = flat({0.7f, 0.62f, 0.42f}, "decor-sandbag");
      const auto crater = flat({0.25f, 0.23f, 0.2f}, "decor-crater");
      alongRoad(13, 5.f, 7.f, 3, [&](float x, float z, int h) {
        switch (h % 4) {
          case 0:
            b.place("Sandbags", sandbags(), {sand}, {x, 0, z}, 90.f + 10.f * static_cast<float>(h));
            break;
          case 1:
            b.place("TankTrap", tankTrap(), {metal}, {x, 0, z}, 15.f * static_cast<float>(h));
            break;
          case 2:
            // The wall is turned roughly along the road and pushed out by 1.3, as it is far larger
            // than the other props here.
            b.place("Ruin", ruin(), {stone}, {x * 1.3f, 0, z}, 90.f + 5.f * static_cast<float>(h));
            break;
          default:
            // Lifted by 0.02 so that the disc's top shows above the ground plane.
            b.place("Crater", prim::cylinder(1.6f, 0.05f, 12), {crater}, {x, 0.02f, z});
            break;
        }
      });
      break;
    }
    case TypeWorld::Snow: {
      const auto snow = flat({0.95f, 0.96f, 0.98f}, "decor-snow");
      const auto carrot = flat({0.95f, 0.5f, 0.15f}, "decor-carrot");
      const auto coal = flat({0.12f, 0.12f, 0.14f}, "decor-coal");
      const auto frosted = flat({0.55f, 0.72f, 0.68f}, "decor-frosted-pine");
      alongRoad(13, 5.f, 7.f, 4, [&](float x, float z, int h) {
        if (h % 4 == 0)
          b.place("Snowman", snowman(), {snow, carrot, coal}, {x * 0.85f, 0, z},
                  180.f + 10.f * static_cast<float>(h));
        else if (h % 4 == 1)
          b.place("Rock", rock(), {snow}, {x, 0, z}, 20.f * static_cast<float>(h));
        else
          b.place("Pine", pine(), {trunk, frosted}, {x, 0, z}, 30.f * static_cast<float>(h),
                  glm::vec3(1.f + 0.05f * static_cast<float>(h % 4)));
      });
      break;
    }
    case TypeWorld::Paradise_Island: {
      b.place("Sea", prim::plane(400.f), {flat({0.2f, 0.65f, 0.8f}, "decor-lagoon")}, {0, -0.3f, 60});
      const auto palmLeaves = flat({0.3f, 0.68f, 0.3f}, "decor-palm");
      const auto bark = flat({0.6f, 0.45f, 0.3f}, "decor-palm-bark");
      // The spread is halved here because the island is just 18 wide: props stay within 8.5 of the
      // middle, inside the shore at 9.
      alongRoad(13, 5.f, 3.5f, 5, [&](float x, float z, int h) {
        if (h % 5 == 0)
          b.place("Rock", rock(), {stone}, {x, 0, z}, 15.f * static_cast<float>(h), glm::vec3(0.7f));
        else
          b.place("Palm", palm(), {bark, palmLeaves}, {x, 0, z}, 50.f * static_cast<float>(h),
                  glm::vec3(1.f + 0.05f * static_cast<float>(h % 5)));
      });
      break;
    }
    case TypeWorld::Volcano: {
      const auto basalt = flat({0.2f, 0.18f, 0.18f}, "decor-basalt");
      // The cone's base has radius 22, so at x = 28 it begins at x = 6, clear of the road.
      b.place("Volcano", volcano(), {flat({0.3f, 0.24f, 0.22f}, "decor-volcano"), lava}, {28.f, 0, 120.f});
      alongRoad(13, 5.f, 7.f, 6, [&](float x, float z, int h) {
        b.place("LavaRock", lavaRock(), {basalt, lava}, {x, 0, z}, 35.f * static_cast<float>(h),
                glm::vec3(0.8f + 0.1f * static_cast<float>(h % 4)));
      });
      break;
    }
    case TypeWorld::Big_Bridge: {
      b.place("Water", prim::plane(400.f), {water}, {0, -3.f, 60});
      // Length 110 centred on 63 spans z = 8 to 118, the gap in this world's land. The pillars
      // reach to about -5, below the water at -3.
      placeBridge(
          b, 110.f, true,
          {flat({0.45f, 0.45f, 0.48f}, "decor-asphalt"), flat({0.75f, 0.25f, 0.2f}, "decor-bridge-red")},
          {0, 0.02f, 63.f});
      break;
    }
    case TypeWorld::Grass_lake: {
      // A disc of radius 1 stretched to an ellipse, x from -34 to -10 and z from 20 to 60. The
      // zone skipped below must follow if the lake moves.
      b.place("Lake", prim::cylinder(1.f, 0.04f, 20), {water}, {-22.f, 0.02f, 40.f}, 0.f, {12.f, 1.f, 20.f});
      alongRoad(13, 5.f, 7.f, 7, [&](float x, float z, int h) {
        if (x < -10.f && z > 16.f && z < 66.f) return;  // the lake
        // Sunk a little: the bush is 0.56 in half-height with its centre at 0.4, so no gap shows
        // under it.
        if (h % 3 == 0)
          b.place("Bush", prim::sphere(0.7f, 8, 5), {leaves}, {x, 0.4f, z}, 0.f, {1.2f, 0.8f, 1.f});
        else
          b.place("Tree", broadleaf(), {trunk, leaves}, {x, 0, z}, 45.f * static_cast<float>(h),
                  glm::vec3(0.9f + 0.06f * static_cast<float>(h % 4)));
      });
      break;
    }
  }
}

}  // namespace

// The record picks the world, the ground and road colours and the number of obstacles; the layout
// itself is fixed in code. The returned root carries the script, with its ID and obstacle list
// filled in.
mb::GameObject* BuildDecor(mb::SceneManager& scenes, const DecorRecord& record) {
  mb::SceneManager::BuildScope scope(scenes);
  const auto world = static_cast<TypeWorld>(record.world);
  mb::GameObject* root = scenes.create("Decor " + std::string(worldTypeName(world)));
  DecorScript* decor =
      world == TypeWorld::Grass_lake ? root->addComponent<DecorXGrass>() : root->addComponent<DecorScript>();
  decor->ID = world;
  Builder b(scenes, root->transform());

  // Land, leaving the water of the river and sea worlds open.
  struct Land {
    float zMin, zMax, width;
  };
  // One strip is enough for worlds without open water. Where there is a river or a sea, the gaps
  // between strips are what makes the water plane below visible.
  std::vector<Land> land{{-140.f, 260.f, 400.f}};
  if (world == TypeWorld::Twin_Bridge)
    land = {{-140.f, 12.f, 400.f}, {32.f, 48.f, 400.f}, {68.f, 260.f, 400.f}};
  if (world == TypeWorld::Paradise_Island) land = {{-140.f, 260.f, 18.f}};
  if (world == TypeWorld::Big_Bridge) land = {{-140.f, 8.f, 400.f}, {118.f, 260.f, 400.f}};
  const auto groundMaterial = flat(record.ground, "decor-ground-" + std::string(worldTypeName(world)));
  for (const Land& l : land) {
    // The plane is 10 wide, hence the division by 10: the strip from z = 32 to 48 is centred on 40
    // and scaled by 1.6 along z.
    mb::GameObject* ground =
        b.place("Ground", prim::plane(10.f), {groundMaterial}, {0, 0, (l.zMin + l.zMax) / 2.f}, 0.f,
                {l.width / 10.f, 1.f, (l.zMax - l.zMin) / 10.f});
    ground->setLayer(GameLayers::Floor);
  }
  // Runs from z = -5 to 125 without a break, even over the river gaps, where it lies inside the
  // bridge deck and is hidden by it.
  b.place("Road", prim::box(), {flat(record.road, "decor-road-" + std::string(worldTypeName(world)))},
          {0, 0.01f, 60}, 0.f, {7.f, 0.02f, 130.f});
  buildProps(b, world);

  // Optional obstacles just beside the road, hidden until the scenery picks some.
  const auto crateWood = flat({0.6f, 0.42f, 0.25f}, "decor-crate");
  const auto barrelRed = flat({0.7f, 0.22f, 0.18f}, "decor-barrel");
  const auto bands = flat({0.3f, 0.3f, 0.32f}, "decor-bands");
  for (int i = 0; i < record.obstacles; ++i) {
    // Obstacles alternate sides, left first, 7 apart along z, and 4.1 to 4.7 from the middle so
    // that they stay off the road. Number 1 is a crate at x = 4.4, z = 15, turned by 20 degrees;
    // every third, from number 0, is a barrel.
    const float side = i % 2 == 0 ? -1.f : 1.f;
    const glm::vec3 p{side * (4.1f + 0.3f * static_cast<float>(i % 3)), 0.f,
                      8.f + 7.f * static_cast<float>(i)};
    mb::GameObject* obstacle =
        i % 3 == 0 ? b.place("Obstacle", barrel(), {barrelRed, bands}, p)
                   : b.place("Obstacle", crate(), {crateWood, bands}, p, 20.f * static_cast<float>(i));
    obstacle->setActive(false);
    // Kept in order along the road, each still inactive.
    decor->Obsttacles.emplace_back(obstacle);
  }
  return root;
}

DecorTemplate MakeDecorTemplate(DecorRecord record) { return DecorTemplate(record, BuildDecor); }

// A fixed place with no record, no DecorScript and no obstacles. The ground is one plane over the
// same z range as the land of the other worlds, -140 to 260.
mb::GameObject* BuildEndlessArena(mb::SceneManager& scenes) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Endless Arena");
  Builder b(scenes, root->transform());
  b.place("Ground", prim::plane(400.f), {flat({0.24f, 0.2f, 0.3f}, "arena-ground")}, {0, 0, 60})
      ->setLayer(GameLayers::Floor);
  b.place("Road", prim::box(), {flat({0.38f, 0.34f, 0.42f}, "arena-road")}, {0, 0.01f, 60}, 0.f,
          {7.f, 0.02f, 130.f});
  auto glow = mb::Material::shared({0.95f, 0.3f, 0.55f, 1.f}, "arena-glow");
  glow->unlit = true;
  const auto pylon = prop("pylon", [] {
    // The globe reaches down to 2.3 and the column up to 2.4, so the two join without a gap.
    return std::vector<mb::MeshPart>{{prim::box(), at({0, 1.2f, 0}, {0.5f, 2.4f, 0.5f}), 0},
                                     {prim::sphere(0.4f, 8, 6), at({0, 2.7f, 0}), 1}};
  });
  const auto dark = flat({0.15f, 0.14f, 0.18f}, "arena-pylon");
  // Fourteen pairs, 9 apart, from z = -2 to 115, which keeps them within the length of the road.
  for (int i = 0; i < 14; ++i)
    for (float side : {-1.f, 1.f})
      b.place("Pylon", pylon, {dark, glow}, {side * 5.f, 0, -2.f + 9.f * static_cast<float>(i)});
  return root;
}
