#pragma once
// The treasure room's low-poly chest, built from boxes: a wooden body with gold bands and a
// lock plate, and its lid, hinged along the body's back top edge.
#include <memory>
#include <vector>

namespace mb {
class Material;
class Mesh;
}  // namespace mb

namespace ChestModel {

// Body: width kWidth on x, depth kDepth on z (front at -z), from y = 0 to kBodyHeight.
inline constexpr float kWidth = 1.2f;
inline constexpr float kDepth = 0.8f;
inline constexpr float kBodyHeight = 0.55f;
inline constexpr float kLidHeight = 0.32f;

std::shared_ptr<mb::Mesh> body();
// The lid in its hinge's frame: the hinge line is the z axis, the lid runs along +x (to the
// chest's front) and up +y, so a turn about +z lifts it open.
std::shared_ptr<mb::Mesh> lid();
// Wood, then gold.
std::vector<std::shared_ptr<mb::Material>> materials();

}  // namespace ChestModel
