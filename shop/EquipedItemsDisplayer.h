#pragma once
// Dresses one model in the shop's selection: the hat on its head anchors, the colour on its
// uniform, and the victory animation it plays when a fight is won. It re-dresses whenever the
// selection changes.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene.h"

namespace mb {
class Animator;
class MeshRenderer;
}  // namespace mb

class SpawnableDisplayer;

class EquipedItemsDisplayer : public mb::Component {
 public:
  // The body's first piece; every piece in `_bodyParts` takes the colour (a rig is cut into
  // one renderer per bone). Each keeps its shared materials: the colour is a per-renderer
  // tint of the uniform slot, so the army still draws in a few batches.
  mb::Ref<mb::MeshRenderer> _meshRenderer;
  std::vector<mb::Ref<mb::MeshRenderer>> _bodyParts;
  int _uniformSlot = 0;
  std::vector<mb::Ref<SpawnableDisplayer>> _spawnableDisplayers;
  mb::Ref<mb::Animator> _animator;
  std::string _animationWinTrigger;
  // The shop's stand plays the animation as soon as it is chosen; the army waits for a win.
  bool _playOnSelection = false;

  void UpdatePlayerSkin();
  // The victory animation, now.
  void PlayVictory();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int updateListener_ = 0;
  int categoryListener_ = 0;
  int endListener_ = 0;
};

// Adds a displayer to a soldier rig (root with the Animator, a "head" bone, Uniform slot):
// every renderer of the rig is a body part and a hat anchor sits on the helmet's top.
EquipedItemsDisplayer* DressSoldier(mb::SceneManager& scenes, mb::GameObject& rigRoot);
