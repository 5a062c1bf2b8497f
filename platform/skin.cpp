/*
 * Flattens per-bone meshes into one vertex and index list, tagging each vertex with its bone and
 * slot; a single mesh can be joined the same way and linked to the result as bone 0.
 */
#include "platform/skin.h"

#include <algorithm>
#include <atomic>

#include "platform/mesh.h"

namespace mb {

std::shared_ptr<SkinnedMesh> SkinnedMesh::join(const std::vector<std::shared_ptr<const Mesh>>& boneMeshes,
                                               std::vector<int> boneDepths, std::string name) {
  static std::atomic<uint64_t> counter{0};
  auto skin = std::shared_ptr<SkinnedMesh>(new SkinnedMesh());
  // Pre-increment makes the first id 1, so 0 stays the value of a skin not yet numbered; the
  // atomic keeps ids distinct across threads.
  skin->id_ = ++counter;
  skin->name_ = std::move(name);
  // Missing depths become 0 and surplus ones are cut, so boneCount() equals the number of meshes
  // passed, null ones included.
  boneDepths.resize(boneMeshes.size(), 0);
  skin->boneDepths_ = std::move(boneDepths);
  for (size_t b = 0; b < boneMeshes.size(); ++b) {
    const Mesh* mesh = boneMeshes[b].get();
    if (!mesh) continue;
    skin->slotCount_ = std::max(skin->slotCount_, mesh->subMeshCount());
    // A vertex shared by two slots' triangles is copied once per slot: its colour is the slot's.
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const SubMesh& sub = mesh->subMeshes()[static_cast<size_t>(s)];
      // Maps this slot's old vertex indices to joined ones; UINT32_MAX means not copied yet.
      std::vector<uint32_t> remap(mesh->vertices().size(), UINT32_MAX);
      for (uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount; ++i) {
        const uint32_t v = mesh->indices()[i];
        if (remap[v] == UINT32_MAX) {
          remap[v] = static_cast<uint32_t>(skin->vertices_.size());
          const Vertex& src = mesh->vertices()[v];
          skin->vertices_.push_back(
              {src.position, src.normal, src.uv, {static_cast<float>(b), static_cast<float>(s)}});
        }
        skin->indices_.push_back(remap[v]);
      }
    }
  }
  return skin;
}

void drawSlotsTogether(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->empty()) return;
  mesh->setSkin({SkinnedMesh::join({mesh}, {-1}, mesh->name()), 0});
}

}  // namespace mb
