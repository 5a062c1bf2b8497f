#pragma once
// Turns a frame's mesh renderers into draw batches: one batch per (mesh, sub-mesh,
// material) with one instance per renderer (its model matrix and slot tint). Renderers
// whose bounds lie wholly outside the camera's view volume are left out. Opaque
// batches come first; transparent ones follow, back to front from the camera.
// The bones of a rig (meshes linked to a skin) whose materials are plain colours go to
// skin batches instead: one per skin, one instance per figure (its root object), each
// instance SkinnedMesh::texelsPerInstance() texels of bone matrices and slot colours.
// Kept free of any graphics API so it can be tested and measured on its own.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace mb {

class Material;
class Mesh;
class MeshRenderer;
class SkinnedMesh;
class Transform;
class Texture;

struct DrawInstance {
  glm::mat4 model{1.f};
  glm::vec4 tint{1.f};
};

struct SkinBatch {
  const SkinnedMesh* skin = nullptr;
  uint32_t firstTexel = 0;  // into RenderQueue::skinTexels(); instance i starts texelsPerInstance() later
  uint32_t instanceCount = 0;
};

struct DrawBatch {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  uint32_t firstInstance = 0;  // into RenderQueue::instances()
  uint32_t instanceCount = 0;
};

class RenderQueue {
 public:
  // `skipTexture`: leave out materials showing this texture (a camera's own target).
  // `viewProjection`: world to clip space; with it, what the camera cannot see is left out.
  void build(const std::vector<MeshRenderer*>& renderers, glm::vec3 viewPosition, glm::vec3 viewForward,
             const Texture* skipTexture = nullptr, const glm::mat4* viewProjection = nullptr);

  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<DrawInstance>& instances() const { return instances_; }
  // batches()[0 .. opaqueCount()) are opaque, the rest transparent.
  size_t opaqueCount() const { return opaqueCount_; }
  // Opaque, drawn with the opaque batches.
  const std::vector<SkinBatch>& skinBatches() const { return skinBatches_; }
  const std::vector<glm::vec4>& skinTexels() const { return skinTexels_; }

 private:
  struct Item {
    uint64_t meshId;
    uint64_t materialId;
    int subMesh;
    float depth;
    uint32_t order;  // keeps equal keys in scene order
    const Mesh* mesh;
    const Material* material;
    DrawInstance instance;
  };
  // One figure: the bone renderers of one rig instance, by bone.
  struct Figure {
    const SkinnedMesh* skin;
    const Transform* root;
    uint32_t order;
    std::vector<const MeshRenderer*> bones;
  };
  void emit(std::vector<Item>::iterator begin, std::vector<Item>::iterator end);
  bool addToFigure(const MeshRenderer& renderer, uint32_t order);
  void emitFigures();

  std::vector<Item> opaque_, transparent_;
  std::vector<DrawBatch> batches_;
  std::vector<DrawInstance> instances_;
  size_t opaqueCount_ = 0;
  std::vector<Figure> figures_;
  std::vector<SkinBatch> skinBatches_;
  std::vector<glm::vec4> skinTexels_;
};

}  // namespace mb
