#pragma once
// Small shared operations: the compact number format with magnitude suffixes, a random
// point on a spawn plane, an in-place shuffle, one-coordinate vector replacements and the
// recursive layer change.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"

namespace mb {
class MeshRenderer;
class Transform;
}  // namespace mb

class Extender {
 public:
  // 50 → "50", 37.5 → "37.5", 1500 → "1.5k", 2500000 → "2.5M"; from 999 up a value is shown a
  // thousand times smaller, truncated to one decimal (999 → "0.9k"). `toINT` drops the decimal.
  static std::string ConvertFloat(float Score, bool toINT);
  // The suffixes by number of divisions by a thousand: "", k, M, B, T, aa..az, ba..bz.
  static const std::vector<std::string>& Suffixes();

  // A uniform point on an 11 × 11-vertex plane mesh, at the height of the plane's position.
  static glm::vec3 GetRandomPointInAPlane(const mb::MeshRenderer& plane);

  template <class T>
  static void Shuffle(std::vector<T>& list) {
    if (list.size() < 2) return;
    mb::Random& random = mb::Engine::get().random();
    const int count = static_cast<int>(list.size());
    for (int i = 0; i <= count - 2; ++i) {
      const int j = random.range(i, count);
      std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }

  static glm::vec3 SetX(glm::vec3 v, float x) { return {x, v.y, v.z}; }
  static glm::vec3 SetY(glm::vec3 v, float y) { return {v.x, y, v.z}; }
  static glm::vec3 SetZ(glm::vec3 v, float z) { return {v.x, v.y, z}; }

  // Every descendant of `root` (not `root` itself) goes to the named layer.
  static void ChangeLayersRecursively(mb::Transform& root, std::string_view layerName);

  Extender() = delete;
};
