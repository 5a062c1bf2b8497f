/*
 * Formats amounts as short text, picks random points on a plane and moves object trees to another
 * layer. The helpers keep nothing between calls, but a random point draws from the engine's shared
 * generator and so shifts the draws after it. An unsuitable mesh or layer name is logged, and the
 * call falls back on the plane's position or leaves the layers alone.
 */
#include "economy/Extender.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/layers.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/render.h"

const std::vector<std::string>& Extender::Suffixes() {
  static const std::vector<std::string> suffixes = [] {
    std::vector<std::string> s = {"", "k", "M", "B", "T"};
    for (char first : {'a', 'b'})
      for (char second = 'a'; second <= 'z'; ++second) s.push_back(std::string{first, second});
    return s;
  }();
  return suffixes;
}

std::string Extender::ConvertFloat(float Score, bool toINT) {
  const auto& suffixes = Suffixes();
  const int kMaxSteps = static_cast<int>(suffixes.size());  // 57
  float a = Score;
  int i = 0;
  while (i < kMaxSteps) {
    // Negative amounts stop here at once and are never shortened.
    if (a < 999.f) {
      // Runs after the divisions too, so 1500 becomes 1.5 and then reads 1k.
      if (toINT) a = std::trunc(a);
      break;
    }
    // Flooring between the two divisions cuts to one decimal: 1234 gives 1.2. 999500 gives 999.5,
    // still too large, and ends as 0.9M.
    a = std::floor(a / 100.f) / 10.f;
    ++i;
  }
  // Only a value that never drops below 999 (infinity, NaN) runs out of suffixes.
  const std::string& suffix = suffixes[static_cast<size_t>(std::min(i, kMaxSteps - 1))];
  // Infinity and NaN must not reach the integer cast, which is undefined for them.
  if (std::isfinite(a) && a == std::trunc(a)) return fmt::format("{}{}", static_cast<long long>(a), suffix);
  return fmt::format("{:.1f}{}", a, suffix);
}

glm::vec3 Extender::GetRandomPointInAPlane(const mb::MeshRenderer& plane) {
  const mb::Transform& t = plane.transform();
  const auto& mesh = plane.mesh();
  if (!mesh || mesh->vertices().size() <= 110) {
    mb::log::errorf("GetRandomPointInAPlane : '{}' needs the 11 x 11 plane mesh, it has {} vertices", plane.name(),
                    mesh ? mesh->vertices().size() : 0);
    return t.position();
  }
  const auto& v = mesh->vertices();
  // With 11 vertices per row, indices 0, 10 and 110 are three corners, and the two random shares
  // run along the edges from the first.
  const glm::vec3 A = t.transformPoint(v[0].position);
  const glm::vec3 B = t.transformPoint(v[10].position);
  const glm::vec3 C = t.transformPoint(v[110].position);
  mb::Random& random = mb::Engine::get().random();
  const float r1 = random.range(0.f, 1.f), r2 = random.range(0.f, 1.f);
  return {A.x + (B.x - A.x) * r1 + (C.x - A.x) * r2, t.position().y, A.z + (B.z - A.z) * r1 + (C.z - A.z) * r2};
}

void Extender::ChangeLayersRecursively(mb::Transform& root, std::string_view layerName) {
  const int layer = mb::Layers::nameToLayer(layerName);
  if (layer < 0) {
    mb::log::errorf("ChangeLayersRecursively : no layer named '{}'", layerName);
    return;
  }
  for (mb::Transform* child : root.children()) {
    child->gameObject().setLayer(layer);
    ChangeLayersRecursively(*child, layerName);
  }
}
