#pragma once
// The field's case tile and its padlock, from primitives.
#include <memory>
#include <vector>

namespace mb {
class Material;
class Mesh;
}  // namespace mb

namespace CaseModel {

inline constexpr float kSize = 1.7f;  // a case's width and depth in world units

enum Slot { Top = 0, Rim = 1, SlotCount = 2 };

// A raised slab on y = 0 whose top is at 0.12.
std::shared_ptr<mb::Mesh> tile();
std::vector<std::shared_ptr<mb::Material>> tileMaterials(bool locked);
// A padlock standing on a locked case.
std::shared_ptr<mb::Mesh> padlock();
std::vector<std::shared_ptr<mb::Material>> padlockMaterials();

}  // namespace CaseModel
