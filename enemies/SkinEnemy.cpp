#include "enemies/SkinEnemy.h"

#include "enemies/EnemyModel.h"
#include "enemies/EnemyRig.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/mesh.h"

void SkinEnemy::Recolor(glm::vec4 color) {
  auto paint = [&](mb::MeshRenderer* renderer) {
    if (!renderer) return;
    for (int slot : indexSkinColor) renderer->setTint(slot, color);
  };
  for (const mb::Ref<mb::MeshRenderer>& r : skinnedLMeshRenderer) paint(r.get());
  paint(meshRenderer.get());
}

mb::GameObject* BuildSkinEnemy(mb::SceneManager& scenes, const EnemySkin& skin) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Skin");
  SkinEnemy* script = root->addComponent<SkinEnemy>();
  const float bulk = skin.bulk > 0.f ? skin.bulk : 1.f;
  script->indexSkinColor = {EnemyModel::Body};
  // A world's colours go to the skin and the dark parts, lifted where they would sink into a
  // dark road; the kind's accents keep its own colour everywhere.
  const glm::vec4 skinColour = EnemyModel::readable(skin.skinColor);
  const glm::vec4 darkColour = EnemyModel::readable(skin.darkColor);
  const glm::vec4 accentColour = EnemyModel::accentColor(skin.look);
  auto colour = [&](mb::MeshRenderer* r) {
    r->setTint(EnemyModel::Skin, skinColour);
    r->setTint(EnemyModel::Dark, darkColour);
    r->setTint(EnemyModel::Accent, accentColour);
  };
  if (!IsFigure(skin.look)) {
    // A one-bone rig: all transports (or drones) of a wave draw as one skin.
    mb::GameObject* model =
        mb::buildRig(scenes, *EnemyRig::plainRig(skin.look), EnemyModel::kindMaterials(), &root->transform());
    if (auto* r = model->getComponentInChildren<mb::MeshRenderer>(true)) {
      colour(r);
      script->meshRenderer = r;
    }
    return root;
  }
  mb::GameObject* figure =
      mb::buildAnimatedRig(scenes, *EnemyRig::rig(bulk, skin.look), EnemyModel::kindMaterials(),
                           EnemyRig::fightController(), &root->transform());
  script->animSkin = figure->getComponent<mb::Animator>();
  for (mb::MeshRenderer* r : figure->getComponentsInChildren<mb::MeshRenderer>(true)) {
    colour(r);
    script->skinnedLMeshRenderer.emplace_back(r);
  }
  if (skin.look == EnemyLook::Shielded) {
    // A tall steel slab held in front of the body, with a dark rim and a boss: what the
    // shots hit until it breaks.
    mb::GameObject* shield = scenes.create("Shield", &root->transform());
    shield->transform().setLocalPosition({0.f, 0.68f, 0.48f * bulk});
    auto* r = shield->addComponent<mb::MeshRenderer>();
    namespace prim = mb::primitives;
    static const std::shared_ptr<mb::Mesh> slab = [] {
      const auto box = prim::box();
      auto at = [](glm::vec3 p, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.f), p), s); };
      return prim::combine({{box, at({0, 0, 0}, {0.86f, 1.1f, 0.07f}), EnemyModel::Accent},
                            {box, at({0, 0.55f, 0}, {0.9f, 0.07f, 0.1f}), EnemyModel::Dark},
                            {box, at({0, -0.55f, 0}, {0.9f, 0.07f, 0.1f}), EnemyModel::Dark},
                            {box, at({0, 0.05f, 0.05f}, {0.22f, 0.22f, 0.06f}), EnemyModel::Dark}},
                           "enemy-shield");
    }();
    r->setMesh(slab);
    r->setMaterials(EnemyModel::kindMaterials());
    colour(r);
    script->shield = shield;
  }
  return root;
}

SkinEnemyTemplate MakeSkinEnemyTemplate(const EnemySkin& skin) {
  return SkinEnemyTemplate(skin, [](mb::SceneManager& scenes, const EnemySkin& s) { return BuildSkinEnemy(scenes, s); });
}
