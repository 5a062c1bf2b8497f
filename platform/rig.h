#pragma once
// Rigs: a model cut into bones, each bone a game object with its own mesh, so an Animator
// can move the parts. Authored in model space (the same placements a combined mesh uses),
// so a rig at rest looks exactly like the combined model.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation.h"
#include "platform/mesh.h"

namespace mb {

class AnimatorController;

class Material;

struct RigBone {
  std::string name;
  std::string parent;  // empty: a child of the rig's root object
  BonePose rest;       // local to the parent bone
  std::shared_ptr<Mesh> mesh;  // in the bone's space with the rig's material slots; null draws nothing
};

// A bone hierarchy with its meshes; build one per model variant and share it.
struct Rig {
  std::string name;
  std::vector<RigBone> bones;  // every parent before its children
  // Every bone's mesh joined, each vertex naming its bone: how all figures of this variant
  // draw together. Each bone mesh links to it (Mesh::skin()).
  std::shared_ptr<const SkinnedMesh> skin;

  const RigBone* bone(std::string_view name) const;
  std::vector<std::string> boneNames() const;
};

// Collects bones (by their pivot in model space) and primitives placed in model space.
class RigBuilder {
 public:
  explicit RigBuilder(std::string name) { rig_.name = std::move(name); }

  // A bone pivoting at `pivot` (model space) under `parent` (empty: the root).
  // An unknown parent is logged and the bone goes under the root.
  RigBuilder& bone(std::string name, std::string parent, glm::vec3 pivot);
  // A primitive that `bone` carries, placed as in a combined mesh; an unknown bone is logged
  // and the part dropped.
  RigBuilder& part(std::string_view bone, std::shared_ptr<const Mesh> mesh, const glm::mat4& modelTransform,
                   int slot);
  // Joins each bone's parts into one mesh with a sub-mesh per slot.
  Rig build() const;

 private:
  struct Pending {
    glm::vec3 pivot{0.f};
    std::vector<MeshPart> parts;
  };
  Rig rig_;
  std::vector<Pending> pending_;
};

// A root object named after the rig with one child object per bone (named after it, posed
// at rest) and a MeshRenderer with `materials` on every bone that has a mesh.
GameObject* buildRig(SceneManager& scenes, const Rig& rig,
                     const std::vector<std::shared_ptr<Material>>& materials, Transform* parent = nullptr);
// The same, with an Animator on the root playing `controller`.
GameObject* buildAnimatedRig(SceneManager& scenes, const Rig& rig,
                             const std::vector<std::shared_ptr<Material>>& materials,
                             std::shared_ptr<const AnimatorController> controller, Transform* parent = nullptr);

}  // namespace mb
