/*
 * Takes in triangle data, refuses what cannot be drawn and derives the bounds. Creation goes
 * through the same replacement path as later updates, so a new mesh starts at version 1, and
 * refused data still yields a mesh object, just an empty one. The id is set once, while the
 * version rises on each replacement, refused ones included.
 */
#include "platform/mesh.h"

#include <algorithm>
#include <atomic>

#include "platform/log.h"

namespace mb {

namespace {

uint64_t nextMeshId() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// Why the data cannot be drawn, or empty when it can.
std::string checkMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                      const std::vector<SubMesh>& subMeshes) {
  if (indices.size() % 3 != 0)
    return fmt::format("{} indices is not a whole number of triangles", indices.size());
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= vertices.size())
      return fmt::format("index {} is {} but there are {} vertices", i, indices[i], vertices.size());
  for (size_t s = 0; s < subMeshes.size(); ++s) {
    const SubMesh& sm = subMeshes[s];
    // The sum is widened to 64 bits because it could wrap in 32: first index 4294967295 plus 3
    // would become 2 and pass.
    if (uint64_t(sm.firstIndex) + sm.indexCount > indices.size() || sm.indexCount % 3 != 0 ||
        sm.firstIndex % 3 != 0)
      return fmt::format("sub-mesh {} (indices {} + {}) is not whole triangles within the {} indices", s,
                         sm.firstIndex, sm.indexCount, indices.size());
  }
  return {};
}

}  // namespace

std::shared_ptr<Mesh> Mesh::create(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                                   std::vector<SubMesh> subMeshes, std::string name) {
  auto mesh = std::shared_ptr<Mesh>(new Mesh());
  mesh->id_ = nextMeshId();
  // Named before the data goes in, since a refusal logs the name.
  mesh->name_ = std::move(name);
  mesh->setData(std::move(vertices), std::move(indices), std::move(subMeshes));
  return mesh;
}

bool Mesh::setData(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                   std::vector<SubMesh> subMeshes) {
  ++version_;
  skin_ = {};
  if (std::string why = checkMesh(vertices, indices, subMeshes); !why.empty()) {
    log::errorf("Mesh '{}' refused: {}; it draws nothing", name_, why);
    vertices_.clear();
    indices_.clear();
    // One empty sub-mesh stays, so the sub-mesh count is 1 even here.
    subMeshes_ = {SubMesh{}};
    bounds_ = {};
    return false;
  }
  if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
  bounds_ = {};
  if (!vertices.empty()) {
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    bounds_.min = bounds_.max = vertices.front().position;
    for (const Vertex& v : vertices) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  subMeshes_ = std::move(subMeshes);
  return true;
}

}  // namespace mb
