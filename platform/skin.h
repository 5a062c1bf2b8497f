#pragma once
// A rig's bone meshes joined into one mesh whose every vertex names its bone and material
// slot, so all figures of one rig variant draw in one instanced call: each instance carries
// its bones' world matrices and a colour per (bone, slot), and a vertex follows its bone.
// The bone meshes stay what the rig's game objects show; the skin only changes how they are
// drawn. Kept free of any graphics API.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace mb {

class Mesh;

struct SkinVertex {
  glm::vec3 position{0.f};  // in its bone's space, as in the bone's own mesh
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec2 uv{0.f};
  glm::vec2 boneSlot{0.f};  // bone index, material slot (whole numbers)
};

class SkinnedMesh {
 public:
  // What one instance holds, in RGBA float texels: per bone its model matrix (4 columns) and
  // normal matrix (3 columns, w unused); then per (bone, slot) the colour and (unlit, 0, 0, 0).
  static constexpr int kTexelsPerBone = 7;
  static constexpr int kTexelsPerBoneSlot = 2;

  // `boneMeshes[b]` is bone b's mesh (null: the bone carries nothing); `boneDepths[b]` how many
  // parents lie between bone b and the rig's root object (0: a child of the root; negative:
  // the bone's own object is the figure, as for a static model). Triangles keep the order a
  // bone-by-bone, slot-by-slot draw gives them.
  static std::shared_ptr<SkinnedMesh> join(const std::vector<std::shared_ptr<const Mesh>>& boneMeshes,
                                           std::vector<int> boneDepths, std::string name = "");

  const std::string& name() const { return name_; }
  const std::vector<SkinVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int boneCount() const { return static_cast<int>(boneDepths_.size()); }
  int slotCount() const { return slotCount_; }
  int boneDepth(int bone) const { return boneDepths_[static_cast<size_t>(bone)]; }
  int texelsPerInstance() const { return boneCount() * (kTexelsPerBone + slotCount_ * kTexelsPerBoneSlot); }
  // Unique for the run, never reused.
  uint64_t id() const { return id_; }

 private:
  SkinnedMesh() = default;
  std::string name_;
  std::vector<SkinVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<int> boneDepths_;
  int slotCount_ = 0;
  uint64_t id_ = 0;
};

// What a bone mesh knows of the skin it is part of (see Mesh::skin()).
struct SkinLink {
  std::shared_ptr<const SkinnedMesh> skin;
  int bone = -1;
};

// Makes `mesh` a one-bone skin of its own: every renderer showing it with plain opaque
// colours then draws in one call with all the others, every slot at once, rather than one
// batch per slot. For models made once at load and shared (props, tiles); setData undoes it.
void drawSlotsTogether(const std::shared_ptr<Mesh>& mesh);

}  // namespace mb
