// The procedural primitives, flat-shaded: every face has its own vertices and normal.
#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/mesh.h"

namespace mb::primitives {

namespace {

class FlatBuilder {
 public:
  // Adds a triangle facing `outward` (its winding is fixed to match).
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;  // degenerate: nothing to see
    n /= len;
    if (glm::dot(n, outward) < 0.f) {
      std::swap(b, c);
      std::swap(ub, uc);
      n = -n;
    }
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, n, ua});
    vertices.push_back({b, n, ub});
    vertices.push_back({c, n, uc});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
  // A planar quad a-b-c-d (in order around its edge) as two triangles sharing four vertices.
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
            glm::vec2 ud, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) n = glm::cross(c - a, d - a);
    if (glm::length(n) < 1e-9f) return;
    n = glm::normalize(n);
    if (glm::dot(n, outward) < 0.f) {
      std::swap(b, d);
      std::swap(ub, ud);
      n = -n;
    }
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, n, ua});
    vertices.push_back({b, n, ub});
    vertices.push_back({c, n, uc});
    vertices.push_back({d, n, ud});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  std::shared_ptr<Mesh> build(std::string name) {
    return Mesh::create(std::move(vertices), std::move(indices), {}, std::move(name));
  }

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

// A surface of revolution around y from a profile of (radius, y) points, top to bottom.
// Consecutive points make a band of quads, or of triangles where one end is on the axis.
std::shared_ptr<Mesh> revolve(const std::vector<glm::vec2>& profile, int sides, std::string name) {
  sides = std::max(sides, 3);
  std::vector<float> along(profile.size(), 0.f);  // profile length from the top, for v
  for (size_t i = 1; i < profile.size(); ++i)
    along[i] = along[i - 1] + glm::distance(profile[i - 1], profile[i]);
  const float total = std::max(along.back(), 1e-6f);

  FlatBuilder b;
  auto ring = [&](glm::vec2 p, int k) {
    const float t = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(sides);
    return glm::vec3(p.x * std::cos(t), p.y, p.x * std::sin(t));
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const glm::vec2 p0 = profile[i], p1 = profile[i + 1];
    const glm::vec2 normal2d(-(p1.y - p0.y), p1.x - p0.x);  // outward in the (radius, y) plane
    const float v0 = along[i] / total, v1 = along[i + 1] / total;
    for (int k = 0; k < sides; ++k) {
      const float mid = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / static_cast<float>(sides);
      const glm::vec3 outward =
          normal2d.x * glm::vec3(std::cos(mid), 0.f, std::sin(mid)) + glm::vec3(0.f, normal2d.y, 0.f);
      const float u0 = static_cast<float>(k) / static_cast<float>(sides);
      const float u1 = static_cast<float>(k + 1) / static_cast<float>(sides);
      const glm::vec3 a = ring(p0, k), bb = ring(p0, k + 1), c = ring(p1, k + 1), d = ring(p1, k);
      if (p0.x <= 0.f) {
        b.triangle(a, c, d, {(u0 + u1) * 0.5f, v0}, {u1, v1}, {u0, v1}, outward);
      } else if (p1.x <= 0.f) {
        b.triangle(a, bb, c, {u0, v0}, {u1, v0}, {(u0 + u1) * 0.5f, v1}, outward);
      } else {
        b.quad(a, bb, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, outward);
      }
    }
  }
  return b.build(std::move(name));
}

}  // namespace

std::shared_ptr<Mesh> box(glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  FlatBuilder b;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Seen from outside: `up` is the image's top, `right` its right (left-handed axes).
    const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y > 0 ? 1 : -1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::cross(n, up);
    const glm::vec3 c = n * h, r = right * h, u = up * h;
    b.quad(c - r + u, c + r + u, c + r - u, c - r - u, {0, 0}, {1, 0}, {1, 1}, {0, 1}, n);
  }
  return b.build("Box");
}

std::shared_ptr<Mesh> plane(float size) {
  constexpr int kCells = 10;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      const float u = static_cast<float>(i) / kCells, w = static_cast<float>(j) / kCells;
      // +z is the image's top when seen from above.
      vertices.push_back({{(u - 0.5f) * size, 0.f, (w - 0.5f) * size}, {0, 1, 0}, {u, 1.f - w}});
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const uint32_t a = j * (kCells + 1) + i, bb = a + 1, c = a + kCells + 1, d = c + 1;
      // (b - a) x (c - a) must point up (+y): x then z gives -y, so go z then x.
      indices.insert(indices.end(), {a, c, bb, bb, c, d});
    }
  return Mesh::create(std::move(vertices), std::move(indices), {}, "Plane");
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int sides) {
  const float h = height * 0.5f;
  return revolve({{0, h}, {radius, h}, {radius, -h}, {0, -h}}, sides, "Cylinder");
}

std::shared_ptr<Mesh> cone(float radius, float height, int sides) {
  const float h = height * 0.5f;
  return revolve({{0, h}, {radius, -h}, {0, -h}}, sides, "Cone");
}

std::shared_ptr<Mesh> sphere(float radius, int sides, int rings) {
  rings = std::max(rings, 2);
  std::vector<glm::vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    const float phi = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({i == 0 || i == rings ? 0.f : radius * std::sin(phi), radius * std::cos(phi)});
  }
  return revolve(profile, sides, "Sphere");
}

std::shared_ptr<Mesh> capsule(float radius, float height, int sides, int rings) {
  rings = std::max(rings, 1);
  const float half = std::max(height * 0.5f - radius, 0.f);  // half the straight part
  std::vector<glm::vec2> profile;
  for (int i = 0; i <= rings; ++i) {  // top cap, pole to equator
    const float phi = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({i == 0 ? 0.f : radius * std::sin(phi), half + radius * std::cos(phi)});
  }
  for (int i = 0; i <= rings; ++i) {  // bottom cap, equator to pole
    const float phi = glm::half_pi<float>() * (1.f + static_cast<float>(i) / static_cast<float>(rings));
    profile.push_back({i == rings ? 0.f : radius * std::sin(phi), -half + radius * std::cos(phi)});
  }
  return revolve(profile, sides, "Capsule");
}

std::shared_ptr<Mesh> combine(const std::vector<MeshPart>& parts, std::string name) {
  int slots = 0;
  for (const MeshPart& p : parts) slots = std::max(slots, p.slot + 1);
  std::vector<Vertex> vertices;
  std::vector<std::vector<uint32_t>> perSlot(static_cast<size_t>(slots));
  for (const MeshPart& p : parts) {
    if (!p.mesh || p.slot < 0) continue;
    const auto base = static_cast<uint32_t>(vertices.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(p.transform));
    for (const Vertex& v : p.mesh->vertices())
      vertices.push_back({glm::vec3(p.transform * glm::vec4(v.position, 1.f)),
                          glm::normalize(normalMatrix * v.normal), v.uv});
    // A mirroring transform turns faces inside out unless the winding turns too.
    const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0.f;
    const auto& src = p.mesh->indices();
    auto& dst = perSlot[static_cast<size_t>(p.slot)];
    for (size_t i = 0; i + 2 < src.size(); i += 3) {
      dst.push_back(base + src[i]);
      dst.push_back(base + src[mirrored ? i + 2 : i + 1]);
      dst.push_back(base + src[mirrored ? i + 1 : i + 2]);
    }
  }
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  for (const auto& slotIndices : perSlot) {
    subMeshes.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(slotIndices.size())});
    indices.insert(indices.end(), slotIndices.begin(), slotIndices.end());
  }
  if (subMeshes.empty()) subMeshes.push_back({});
  return Mesh::create(std::move(vertices), std::move(indices), std::move(subMeshes), std::move(name));
}

}  // namespace mb::primitives
