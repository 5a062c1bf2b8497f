#pragma once
// Triangle meshes: vertices, indices and sub-meshes (one per material slot), the
// procedural primitives the game's low-poly models are built from, and a way to join
// primitives into one mesh whose parts keep their own slots.
//
// Units and axes follow Transform: +y up, +z forward. Texture coordinate (0, 0) is the
// top-left pixel of the image. Triangles wind so that (b - a) x (c - a) points out of the
// face; the primitives are flat-shaded (one normal per face).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/skin.h"

namespace mb {

struct Vertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec2 uv{0.f};
};

// A run of the index list drawn with one material slot.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct Bounds {
  glm::vec3 min{0.f};
  glm::vec3 max{0.f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

class Mesh {
 public:
  // Checks the data: an index out of range, a count that is not whole triangles or a
  // sub-mesh past the indices is logged once and gives an empty mesh (draws nothing).
  // No sub-meshes given: one covering every index.
  static std::shared_ptr<Mesh> create(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                                      std::vector<SubMesh> subMeshes = {}, std::string name = "");

  // Replaces the data (lines, trails and other geometry that changes every frame); checked
  // as create() checks it, false (logged, empty mesh) when refused. The next frame uploads it.
  bool setData(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
               std::vector<SubMesh> subMeshes = {});

  const std::string& name() const { return name_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  size_t triangleCount() const { return indices_.size() / 3; }
  const Bounds& bounds() const { return bounds_; }
  bool empty() const { return indices_.empty(); }
  // Unique for the run, never reused: what renderers key their GPU copies by.
  uint64_t id() const { return id_; }
  // Rises with every setData.
  uint64_t version() const { return version_; }
  // The skin this mesh is one bone of (a rig's bone mesh), if any; setData drops the link.
  const SkinLink& skin() const { return skin_; }
  void setSkin(SkinLink link) { skin_ = std::move(link); }

 private:
  Mesh() = default;
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  uint64_t id_ = 0;
  uint64_t version_ = 0;
  SkinLink skin_;
};

// One primitive placed inside a combined mesh, drawn with material slot `slot`.
struct MeshPart {
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 transform{1.f};
  int slot = 0;
};

namespace primitives {

// Centred on the origin; sizes in world units.
std::shared_ptr<Mesh> box(glm::vec3 size = glm::vec3(1.f));
// Flat on y = 0, facing +y, `size` wide on x and z, 11 x 11 vertices.
std::shared_ptr<Mesh> plane(float size = 10.f);
// Upright along y, from -height/2 to +height/2.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.f, int sides = 12);
// Base at y = -height/2, apex at +height/2.
std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.f, int sides = 12);
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int sides = 12, int rings = 8);
// Upright along y, total height including both caps (at least 2 * radius).
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.f, int sides = 12, int rings = 4);

// Joins parts into one mesh with one sub-mesh per slot (0 .. highest slot used); parts
// sharing a slot share its sub-mesh. Normals follow each part's transform.
std::shared_ptr<Mesh> combine(const std::vector<MeshPart>& parts, std::string name = "");

}  // namespace primitives

}  // namespace mb
