#pragma once
// The look an enemy wears: an animated raider figure, the renderer slots that take the
// life-level colour, and an optional shield. Skin templates are built from an EnemySkin.
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemySkin.h"
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"

class SkinEnemy : public mb::Component {
 public:
  mb::Ref<mb::Animator> animSkin;
  std::vector<int> indexSkinColor;  // material slots that take the life-level colour
  // The figure's renderers (one per bone of the rig); empty for a plain model.
  std::vector<mb::Ref<mb::MeshRenderer>> skinnedLMeshRenderer;
  mb::Ref<mb::MeshRenderer> meshRenderer;  // a plain model, when there is no figure
  mb::Ref<mb::GameObject> shield;

  // Gives `color` to the colour slots of every renderer of the skin.
  void Recolor(glm::vec4 color);
};

using SkinEnemyTemplate = mb::Prefab<EnemySkin>;

// A skin object: the rig playing the enemies' fight controller, under a root with the SkinEnemy.
mb::GameObject* BuildSkinEnemy(mb::SceneManager& scenes, const EnemySkin& skin);
SkinEnemyTemplate MakeSkinEnemyTemplate(const EnemySkin& skin);
