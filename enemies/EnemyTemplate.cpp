#include "enemies/EnemyTemplate.h"

#include "enemies/EnemyModel.h"
#include "flow/GameLayers.h"
#include "platform/render.h"

mb::GameObject* BuildEnemy(mb::SceneManager& scenes, const EnemyRecord& record, mb::Transform* parent) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Enemy", parent);
  root->setLayer(GameLayers::Enemy);
  EnemyBehaviour* enemy = root->addComponent<EnemyBehaviour>();
  enemy->type = record.type;
  enemy->lifePointMax = record.lifePointMax;
  enemy->lifeLevelInit = record.lifeLevelInit;
  enemy->coinValue = record.coinValue;

  // The model faces +z; turned round it faces the base.
  mb::GameObject* body = scenes.create("Model", &root->transform());
  body->setLayer(GameLayers::Enemy);
  body->transform().setLocalEulerAngles({0.f, 180.f, 0.f});
  body->transform().setLocalScale(glm::vec3(record.bulk));
  mb::MeshRenderer* renderer = body->addComponent<mb::MeshRenderer>();
  renderer->setMesh(EnemyModel::mesh(record.bulk));
  renderer->setMaterials(EnemyModel::materials());
  renderer->setTint(EnemyModel::Body, EnemyModel::lifeLevelColor(record.lifeLevelInit - 1));
  enemy->model = renderer;
  return root;
}

EnemyTemplate MakeEnemyTemplate(EnemyRecord record) {
  return EnemyTemplate(record,
                       [](mb::SceneManager& scenes, const EnemyRecord& r) { return BuildEnemy(scenes, r); });
}
