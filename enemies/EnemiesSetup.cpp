#include "enemies/EnemiesSetup.h"

#include "enemies/EnemiesManager.h"
#include "enemies/EnemyModel.h"
#include "enemies/EnemyTemplate.h"
#include "platform/mesh.h"
#include "platform/render.h"

namespace {

constexpr int kLifeLevels = 6;
// The spawn area: a plane across the road, far up it, where waves start.
constexpr glm::vec3 kSpawnCentre{0.f, 0.f, 36.f};
constexpr float kSpawnWidth = 6.f;

}  // namespace

EnemiesManager* CreateEnemiesManager(mb::SceneManager& scenes) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* go = scenes.create("EnemiesManager");
  EnemiesManager* enemies = go->addComponent<EnemiesManager>();
  for (int level = 1; level <= kLifeLevels; ++level)
    enemies->matLife.push_back(EnemyModel::lifeLevelColor(level - 1));
  EnemyRecord normal;
  normal.lifePointMax = 20.f;
  normal.coinValue = 2.f;
  enemies->enemy_Template.push_back(MakeEnemyTemplate(normal));

  mb::GameObject* spawn = scenes.create("SpawnMesh", &go->transform());
  spawn->transform().setPosition(kSpawnCentre);
  // The standard plane is 10 wide; the area spans the road.
  spawn->transform().setLocalScale({kSpawnWidth / 10.f, 1.f, 0.4f});
  mb::MeshRenderer* plane = spawn->addComponent<mb::MeshRenderer>();
  plane->setMesh(mb::primitives::plane(10.f));
  plane->setEnabled(false);  // an area, not a thing to see
  enemies->SpawnMesh = plane;
  return enemies;
}
