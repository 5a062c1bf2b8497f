#include "platform/render_queue.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/material.h"
#include "platform/render.h"
#include "platform/skin.h"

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

// A skin draws plain opaque colours only: a texture, a cut-out or blending keeps the bone in
// the ordinary batches.
bool drawsInSkin(const MeshRenderer& r) {
  const Mesh& mesh = *r.mesh();
  if (!mesh.skin().skin) return false;
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    if (mesh.subMeshes()[static_cast<size_t>(s)].indexCount == 0) continue;
    const Material& m = *r.material(s);
    if (m.texture || m.transparent || m.alphaCutoff > 0.f) return false;
  }
  return true;
}

}  // namespace

void RenderQueue::build(const std::vector<MeshRenderer*>& renderers, glm::vec3 viewPosition,
                        glm::vec3 viewForward, const Texture* skipTexture, const glm::mat4* viewProjection) {
  opaque_.clear();
  transparent_.clear();
  batches_.clear();
  instances_.clear();
  figures_.clear();
  skinBatches_.clear();
  skinTexels_.clear();
  uint32_t order = 0;
  for (const MeshRenderer* r : renderers) {
    if (!r || !r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh().get();
    if (!mesh || mesh->empty()) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    if (viewProjection && outsideView(mesh->bounds(), *viewProjection * model)) continue;
    if (drawsInSkin(*r) && addToFigure(*r, order++)) continue;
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
  emitFigures();
}

bool RenderQueue::addToFigure(const MeshRenderer& r, uint32_t order) {
  const SkinLink& link = r.mesh()->skin();
  const SkinnedMesh* skin = link.skin.get();
  if (link.bone < 0 || link.bone >= skin->boneCount()) return false;
  // The figure is the rig's root object, as many parents up as the bone lies deep; a static
  // model's is its own object.
  const int depth = skin->boneDepth(link.bone);
  const Transform* root = depth < 0 ? &r.transform() : r.transform().parent();
  for (int i = 0; root && i < depth; ++i) root = root->parent();
  // Few figures per frame (tens): a scan from the newest finds the figure of the bone's siblings.
  Figure* figure = nullptr;
  if (depth >= 0)
    for (auto it = figures_.rbegin(); it != figures_.rend(); ++it)
      if (it->skin == skin && it->root == root) {
        figure = &*it;
        break;
      }
  if (!figure) {
    figures_.push_back(
        {skin, root, order, std::vector<const MeshRenderer*>(static_cast<size_t>(skin->boneCount()))});
    figure = &figures_.back();
  }
  const MeshRenderer*& slot = figure->bones[static_cast<size_t>(link.bone)];
  if (slot) return false;  // a second renderer claiming the bone: it draws on its own
  slot = &r;
  return true;
}

void RenderQueue::emitFigures() {
  std::stable_sort(figures_.begin(), figures_.end(), [](const Figure& a, const Figure& b) {
    return a.skin != b.skin ? a.skin->id() < b.skin->id() : a.order < b.order;
  });
  for (const Figure& f : figures_) {
    if (skinBatches_.empty() || skinBatches_.back().skin != f.skin)
      skinBatches_.push_back({f.skin, static_cast<uint32_t>(skinTexels_.size()), 0});
    ++skinBatches_.back().instanceCount;
    const size_t first = skinTexels_.size();
    skinTexels_.resize(first + static_cast<size_t>(f.skin->texelsPerInstance()), glm::vec4(0.f));
    glm::vec4* bones = skinTexels_.data() + first;
    glm::vec4* colours = bones + f.skin->boneCount() * SkinnedMesh::kTexelsPerBone;
    const int slots = f.skin->slotCount();
    // A bone with no renderer here (hidden, or drawn on its own) keeps a zero matrix: its
    // triangles collapse to a point and draw nothing.
    for (int b = 0; b < f.skin->boneCount(); ++b) {
      const MeshRenderer* r = f.bones[static_cast<size_t>(b)];
      if (!r) continue;
      const glm::mat4 model = r->transform().localToWorldMatrix();
      const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
      glm::vec4* t = bones + b * SkinnedMesh::kTexelsPerBone;
      for (int c = 0; c < 4; ++c) t[c] = model[c];
      for (int c = 0; c < 3; ++c) t[4 + c] = glm::vec4(normalMatrix[c], 0.f);
      for (int s = 0; s < std::min(slots, r->mesh()->subMeshCount()); ++s) {
        const Material& m = *r->material(s);
        glm::vec4* c = colours + (b * slots + s) * SkinnedMesh::kTexelsPerBoneSlot;
        c[0] = m.color * r->tint(s);
        c[1] = glm::vec4(m.unlit ? 1.f : 0.f, 0.f, 0.f, 0.f);
      }
    }
  }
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
