#include "platform/render_queue.h"

#include <algorithm>

#include "platform/render.h"

namespace mb {

namespace {

// True when the box `bounds`, placed by `modelViewProjection`, lies wholly on the outer side
// of one of the six clip planes (-w <= x, y, z <= w). Each plane is linear in the box's
// coordinates, so testing its corners is exact for the box; a box that straddles a corner
// of the view volume may be kept although unseen, never the other way round.
bool outsideView(const Bounds& bounds, const glm::mat4& modelViewProjection) {
  glm::vec4 corners[8];
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 p{i & 1 ? bounds.max.x : bounds.min.x, i & 2 ? bounds.max.y : bounds.min.y,
                      i & 4 ? bounds.max.z : bounds.min.z};
    corners[i] = modelViewProjection * glm::vec4(p, 1.f);
  }
  for (int axis = 0; axis < 3; ++axis)
    for (const float side : {-1.f, 1.f}) {
      bool allOut = true;
      for (const glm::vec4& c : corners)
        if (c.w + side * -c[axis] >= 0.f) {  // inside this plane: w - side * coordinate >= 0
          allOut = false;
          break;
        }
      if (allOut) return true;
    }
  return false;
}

}  // namespace

void RenderQueue::build(const std::vector<MeshRenderer*>& renderers, glm::vec3 viewPosition,
                        glm::vec3 viewForward, const Texture* skipTexture, const glm::mat4* viewProjection) {
  opaque_.clear();
  transparent_.clear();
  batches_.clear();
  instances_.clear();
  uint32_t order = 0;
  for (const MeshRenderer* r : renderers) {
    if (!r || !r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh().get();
    if (!mesh || mesh->empty()) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    if (viewProjection && outsideView(mesh->bounds(), *viewProjection * model)) continue;
    const float depth =
        glm::dot(glm::vec3(model * glm::vec4(mesh->bounds().center(), 1.f)) - viewPosition, viewForward);
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      if (mesh->subMeshes()[static_cast<size_t>(s)].indexCount == 0) continue;
      const Material* material = r->material(s).get();
      if (skipTexture && material->texture.get() == skipTexture) continue;
      Item item{mesh->id(), material->id(), s, depth, order++, mesh, material, {model, r->tint(s)}};
      (material->transparent ? transparent_ : opaque_).push_back(item);
    }
  }
  auto byKey = [](const Item& a, const Item& b) {
    if (a.meshId != b.meshId) return a.meshId < b.meshId;
    if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
    if (a.materialId != b.materialId) return a.materialId < b.materialId;
    return a.order < b.order;
  };
  std::sort(opaque_.begin(), opaque_.end(), byKey);
  // Farthest first; neighbours at the same depth with the same key still share a batch.
  std::sort(transparent_.begin(), transparent_.end(), [&](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return byKey(a, b);
  });
  emit(opaque_.begin(), opaque_.end());
  opaqueCount_ = batches_.size();
  emit(transparent_.begin(), transparent_.end());
}

void RenderQueue::emit(std::vector<Item>::iterator begin, std::vector<Item>::iterator end) {
  const size_t firstBatch = batches_.size();  // never merge into the previous list's batches
  for (auto it = begin; it != end; ++it) {
    DrawBatch* last = batches_.size() > firstBatch ? &batches_.back() : nullptr;
    if (!last || last->mesh != it->mesh || last->subMesh != it->subMesh || last->material != it->material) {
      batches_.push_back({it->mesh, it->subMesh, it->material, static_cast<uint32_t>(instances_.size()), 0});
      last = &batches_.back();
    }
    instances_.push_back(it->instance);
    ++last->instanceCount;
  }
}

}  // namespace mb
