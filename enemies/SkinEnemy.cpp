#include "enemies/SkinEnemy.h"

#include "enemies/EnemyModel.h"
#include "enemies/EnemyRig.h"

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
  mb::GameObject* figure = mb::buildAnimatedRig(scenes, *EnemyRig::rig(bulk), EnemyModel::materials(),
                                                EnemyRig::fightController(), &root->transform());
  script->animSkin = figure->getComponent<mb::Animator>();
  script->indexSkinColor = {EnemyModel::Body};
  for (mb::MeshRenderer* r : figure->getComponentsInChildren<mb::MeshRenderer>(true)) {
    r->setTint(EnemyModel::Skin, skin.skinColor);
    r->setTint(EnemyModel::Dark, skin.darkColor);
    script->skinnedLMeshRenderer.emplace_back(r);
  }
  return root;
}

SkinEnemyTemplate MakeSkinEnemyTemplate(const EnemySkin& skin) {
  return SkinEnemyTemplate(skin, [](mb::SceneManager& scenes, const EnemySkin& s) { return BuildSkinEnemy(scenes, s); });
}
