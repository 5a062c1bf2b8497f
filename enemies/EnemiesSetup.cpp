#include "enemies/EnemiesSetup.h"

#include <cmath>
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

constexpr int kLifeLevels = EnemyModel::kLifeLevelCount;
// The spawn area: a plane across the road, far up it, where waves start.
constexpr glm::vec3 kSpawnCentre{0.f, 0.f, 36.f};
constexpr float kSpawnWidth = 6.f;
// The walkable road: from behind the base line to past the deepest wave.
constexpr float kRoadWidth = 9.f;
constexpr float kRoadNear = -6.f;
constexpr float kRoadFar = 90.f;
// The impostor studio, far off the field: one model per life level in a row, filmed by one
// camera into one texture; each level's material shows its cell of it. Nearer than the fog's
// start, so the pictures are clear. The models face down the road (-z) like walking enemies and
// the camera films them from the base's side, so the pictures are lit as the fight camera sees
// the figures, and level 1 sits at the left of the texture.
constexpr glm::vec3 kStudio{-400.f, 0.f, 0.f};
constexpr float kCell = 1.6f;  // metres of the row per model, and the picture's height
constexpr float kStudioDistance = 14.f;
constexpr float kStudioElevation = 13.f;  // degrees: as the fight camera sees far enemies
constexpr int kCellPixels = 128;

void buildImpostors(mb::SceneManager& scenes, EnemiesManager& enemies, mb::Transform& parent) {
  EnemiesManager::OptiList opti;
  opti.typeEnemy = EnemyBehaviour::Type::Normal;
  const float rowCentre = kCell * static_cast<float>(kLifeLevels - 1) / 2.f;
  const glm::vec3 aim = kStudio + glm::vec3(rowCentre, kCell / 2.f - 0.1f, 0.f);
  mb::GameObject* camObj = scenes.create("OptiCamera", &parent);
  const float pitch = glm::radians(kStudioElevation);
  camObj->transform().setPosition(aim + kStudioDistance * glm::vec3(0.f, std::sin(pitch), -std::cos(pitch)));
  camObj->transform().lookAt(aim);
  auto* cam = camObj->addComponent<mb::Camera>();
  cam->fieldOfView = glm::degrees(2.f * std::atan(kCell / 2.f / kStudioDistance));
  cam->nearClipPlane = kStudioDistance - 4.f;
  cam->farClipPlane = kStudioDistance + 4.f;  // films the row alone
  cam->backgroundColor = {0.f, 0.f, 0.f, 0.f};
  cam->targetTexture = mb::Texture::renderTarget(kCellPixels * kLifeLevels, kCellPixels);

  for (int level = 1; level <= kLifeLevels; ++level) {
    mb::GameObject* model = scenes.create("OptiModel " + std::to_string(level), &parent);
    model->transform().setPosition(kStudio + glm::vec3(kCell * static_cast<float>(level - 1), 0.f, 0.f));
    model->transform().setRotation(mb::quatFromEuler({0.f, 180.f, 0.f}));
    opti.models.emplace_back(model);
    auto mat = mb::Material::create(glm::vec4(1.f), "enemy-impostor-" + std::to_string(level));
    mat->texture = cam->targetTexture;
    mat->textureScale = {1.f / static_cast<float>(kLifeLevels), 1.f};
    mat->textureOffset = {static_cast<float>(level - 1) / static_cast<float>(kLifeLevels), 0.f};
    mat->unlit = true;
    // A cut-out of the filmed figure: drawn with the opaque things, every impostor in one batch.
    mat->alphaCutoff = 0.5f;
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
  EnemyData normal;
  normal.lifePointMax = 20.f;
  normal.coinValue = 2.f;
  enemies->enemy_Template.push_back(MakeEnemyTemplate(normal));
  // Every kind's default look; a world may recolour them.
  using T = EnemyBehaviour::Type;
  for (T type : {T::Normal, T::Big, T::Speedy, T::Shield, T::Cargot, T::Drone, T::MiniBoss, T::UA})
    enemies->listSkinBasic.push_back({type, MakeSkinEnemyTemplate(DefaultSkinOf(type))});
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
