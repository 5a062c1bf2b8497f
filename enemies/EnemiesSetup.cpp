#include "enemies/EnemiesSetup.h"

#include <string>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemyModel.h"
#include "enemies/EnemyTemplate.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/navigation.h"
#include "platform/render.h"
#include "platform/texture.h"

namespace {

constexpr int kLifeLevels = 6;
// The spawn area: a plane across the road, far up it, where waves start.
constexpr glm::vec3 kSpawnCentre{0.f, 0.f, 36.f};
constexpr float kSpawnWidth = 6.f;
// The walkable road: from behind the base line to past the deepest wave.
constexpr float kRoadWidth = 9.f;
constexpr float kRoadNear = -6.f;
constexpr float kRoadFar = 90.f;
// The impostor studio: one model per life level, far off the field, each before its camera.
constexpr glm::vec3 kStudio{-400.f, 0.f, 0.f};
constexpr float kStudioSpacing = 20.f;
constexpr int kImpostorPixels = 128;

void buildImpostors(mb::SceneManager& scenes, EnemiesManager& enemies, mb::Transform& parent) {
  EnemiesManager::OptiList opti;
  opti.typeEnemy = EnemyBehaviour::Type::Normal;
  for (int level = 1; level <= kLifeLevels; ++level) {
    const glm::vec3 at = kStudio + glm::vec3(kStudioSpacing * static_cast<float>(level - 1), 0.f, 0.f);
    mb::GameObject* model = scenes.create("OptiModel " + std::to_string(level), &parent);
    model->transform().setPosition(at);
    opti.models.emplace_back(model);

    // Seen from the front and a little above, as the fight camera sees an enemy far up the road.
    mb::GameObject* camObj = scenes.create("OptiCamera " + std::to_string(level), &parent);
    camObj->transform().setPosition(at + glm::vec3(0.f, 1.6f, 3.2f));
    camObj->transform().lookAt(at + glm::vec3(0.f, 0.7f, 0.f));
    auto* cam = camObj->addComponent<mb::Camera>();
    cam->fieldOfView = 30.f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 6.f;  // films its model alone
    cam->backgroundColor = {0.f, 0.f, 0.f, 0.f};
    cam->targetTexture = mb::Texture::renderTarget(kImpostorPixels, kImpostorPixels);

    auto mat = mb::Material::create(glm::vec4(1.f), "enemy-impostor-" + std::to_string(level));
    mat->texture = cam->targetTexture;
    mat->unlit = true;
    mat->transparent = true;
    opti.rendererCam.push_back(mat);
  }
  enemies.optiListEnemy.push_back(std::move(opti));
}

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
  enemies->listSkinBasic.push_back({EnemyBehaviour::Type::Normal, MakeSkinEnemyTemplate(EnemySkin{})});
  enemies->Opti = true;
  enemies->distanceStopOpti = 28.f;
  enemies->distanceToStartNavMesh = 14.f;
  buildImpostors(scenes, *enemies, go->transform());

  mb::GameObject* spawn = scenes.create("SpawnMesh", &go->transform());
  spawn->transform().setPosition(kSpawnCentre);
  // The standard plane is 10 wide; the area spans the road.
  spawn->transform().setLocalScale({kSpawnWidth / 10.f, 1.f, 0.4f});
  mb::MeshRenderer* plane = spawn->addComponent<mb::MeshRenderer>();
  plane->setMesh(mb::primitives::plane(10.f));
  plane->setEnabled(false);  // an area, not a thing to see
  enemies->SpawnMesh = plane;

  // The road enemies walk on once their agents take over, baked when the scene starts.
  mb::GameObject* road = scenes.create("EnemyRoad", &go->transform());
  auto* surface = road->addComponent<mb::NavMeshSurface>();
  surface->center = {0.f, 0.f, (kRoadNear + kRoadFar) / 2.f};
  surface->size = {kRoadWidth, kRoadFar - kRoadNear};
  return enemies;
}
