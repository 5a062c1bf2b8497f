#pragma once
// The hats the army can wear, as low-poly models built from primitives. The shop's catalogue
// names them by id; these functions only build them.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace mb {
class GameObject;
class SceneManager;
class Transform;
}  // namespace mb

namespace hat_models {

// Every hat that can be built, in the order the shop shows them.
std::vector<std::string_view> Ids();
bool Has(std::string_view id);

// Where a hat's origin goes in the "head" bone of a soldier's rig (SoldierRig), whose pivot is
// the neck: the top of the helmet.
inline constexpr glm::vec3 kOnHelmet{0.f, 0.25f, -0.01f};

// Builds hat `id` as a child of `parent`: its origin sits on the top of a soldier's helmet,
// +y up and facing +z, sized for a soldier about 1.1 units tall. Null (and one log line) for an
// unknown id.
mb::GameObject* Build(mb::SceneManager& scenes, std::string_view id, mb::Transform* parent);

}  // namespace hat_models
