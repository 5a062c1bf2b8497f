/*
 * Rigs are made in two stages. RigBuilder collects bones and parts in model space, moves each part
 * into its bone's space, and build() merges them into one mesh per bone plus one joined skin.
 * buildRig() then turns the finished Rig into game objects. Throughout, a bone's index in `bones`
 * is its identity: pending_ runs parallel to it, and the skin links store it. A parent has to be
 * added before its children.
 */
#include "platform/rig.h"

#include "platform/animation.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log.h"
#include "platform/render.h"

namespace mb {

const RigBone* Rig::bone(std::string_view n) const {
  for (const RigBone& b : bones)
    if (b.name == n) return &b;
  return nullptr;
}

std::vector<std::string> Rig::boneNames() const {
  std::vector<std::string> out;
  for (const RigBone& b : bones) out.push_back(b.name);
  return out;
}

RigBuilder& RigBuilder::bone(std::string n, std::string parent, glm::vec3 pivot) {
  glm::vec3 parentPivot(0.f);
  if (!parent.empty()) {
    const RigBone* p = rig_.bone(parent);
    if (p) {
      // pending_ grows together with rig_.bones, so the bone's offset in one array is its index in
      // the other.
      parentPivot = pending_[static_cast<size_t>(p - rig_.bones.data())].pivot;
    } else {
      log::warnf("Rig '{}': bone '{}' names an unknown parent '{}'; it goes under the root", rig_.name, n,
                 parent);
      parent.clear();
    }
  }
  RigBone b;
  b.name = std::move(n);
  b.parent = std::move(parent);
  // Pivots come in model space but the rest position is local to the parent: a pivot at y = 3
  // under a parent pivoting at y = 2 rests at y = 1.
  b.rest.position = pivot - parentPivot;
  rig_.bones.push_back(std::move(b));
  pending_.push_back({pivot, {}});
  return *this;
}

RigBuilder& RigBuilder::part(std::string_view boneName, std::shared_ptr<const Mesh> mesh,
                             const glm::mat4& modelTransform, int slot) {
  const RigBone* b = rig_.bone(boneName);
  if (!b) {
    log::warnf("Rig '{}': a part names an unknown bone '{}'; dropped", rig_.name, boneName);
    return *this;
  }
  Pending& p = pending_[static_cast<size_t>(b - rig_.bones.data())];
  // The pivot is subtracted after the part's own placement, which puts the bone's origin at its
  // pivot: a part placed at y = 5 on a bone pivoting at y = 3 ends up at y = 2.
  p.parts.push_back({std::move(mesh), glm::translate(glm::mat4(1.f), -p.pivot) * modelTransform, slot});
  return *this;
}

Rig RigBuilder::build() const {
  Rig out = rig_;
  for (size_t i = 0; i < out.bones.size(); ++i)
    if (!pending_[i].parts.empty())
      out.bones[i].mesh = primitives::combine(pending_[i].parts, out.name + "/" + out.bones[i].name);
  std::vector<std::shared_ptr<const Mesh>> meshes;
  std::vector<int> depths;
  for (const RigBone& b : out.bones) {
    // Bones without parts add a null mesh, so that positions in `meshes` and `depths` stay equal
    // to bone indices.
    meshes.push_back(b.mesh);
    int depth = 0;
    // A bone directly under the root counts 0 and its child 1. RenderQueue climbs this many
    // objects above the bone's parent to find the figure's root.
    for (const RigBone* p = out.bone(b.parent); p; p = out.bone(p->parent)) ++depth;
    depths.push_back(depth);
  }
  out.skin = SkinnedMesh::join(meshes, std::move(depths), out.name);
  for (size_t i = 0; i < out.bones.size(); ++i)
    if (out.bones[i].mesh) out.bones[i].mesh->setSkin({out.skin, static_cast<int>(i)});
  return out;
}

GameObject* buildRig(SceneManager& scenes, const Rig& rig,
                     const std::vector<std::shared_ptr<Material>>& materials, Transform* parent) {
  // Holds back Awake until the scope ends, so components wake with the whole bone tree in place.
  SceneManager::BuildScope scope(scenes);
  GameObject* root = scenes.create(rig.name, parent);
  std::vector<Transform*> made;
  for (const RigBone& b : rig.bones) {
    Transform* under = &root->transform();
    if (!b.parent.empty())
      for (size_t i = 0; i < made.size(); ++i)
        if (rig.bones[i].name == b.parent) under = made[i];
    GameObject* go = scenes.create(b.name, under);
    go->transform().setLocalPosition(b.rest.position);
    go->transform().setLocalRotation(b.rest.rotation);
    go->transform().setLocalScale(b.rest.scale);
    if (b.mesh) {
      auto* r = go->addComponent<MeshRenderer>();
      r->setMesh(b.mesh);
      r->setMaterials(materials);
    }
    made.push_back(&go->transform());
  }
  return root;
}

GameObject* buildAnimatedRig(SceneManager& scenes, const Rig& rig,
                             const std::vector<std::shared_ptr<Material>>& materials,
                             std::shared_ptr<const AnimatorController> controller, Transform* parent) {
  // The outer scope keeps the one inside buildRig() from waking anything, so the Animator already
  // has its controller when the tree wakes.
  SceneManager::BuildScope scope(scenes);
  GameObject* root = buildRig(scenes, rig, materials, parent);
  root->addComponent<Animator>()->setController(std::move(controller));
  return root;
}

}  // namespace mb
