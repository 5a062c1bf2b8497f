#include "app/game_scene.h"

#include <array>

#include "combat/SoldierModel.h"
#include "enemies/EnemiesSetup.h"
#include "field/FieldSetup.h"
#include "flow/GameManager_Game.h"
#include "flow/GameSetup.h"
#include "flow/LevelSetup.h"
#include "monetization/NativeAdManger.h"
#include "screens/ScreensSetup.h"
#include "settings/SoundManager.h"
#include "enemies/EnemyModel.h"
#include "field/CaseModel.h"
#include "platform/effects.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "platform/ui.h"

namespace mb::app {

namespace {

MeshRenderer* place(SceneManager& s, const char* name, std::shared_ptr<Mesh> mesh,
                    std::vector<std::shared_ptr<Material>> materials, glm::vec3 position,
                    glm::vec3 euler = glm::vec3(0.f), glm::vec3 scale = glm::vec3(1.f),
                    Transform* parent = nullptr) {
  GameObject* go = s.create(name, parent);
  go->transform().setLocalPosition(position);
  go->transform().setLocalEulerAngles(euler);
  go->transform().setLocalScale(scale);
  MeshRenderer* r = go->addComponent<MeshRenderer>();
  r->setMesh(std::move(mesh));
  r->setMaterials(std::move(materials));
  return r;
}

std::shared_ptr<Material> flat(glm::vec3 rgb, const char* name) {
  return Material::create(glm::vec4(rgb, 1.f), name);
}

void buildScenery(SceneManager& s) {
  namespace prim = primitives;
  auto ground = flat({0.55f, 0.72f, 0.38f}, "grass");
  auto road = flat({0.76f, 0.66f, 0.48f}, "road");
  place(s, "Ground", prim::plane(400.f), {ground}, {0, 0, 60});
  place(s, "Road", prim::box(), {road}, {0, 0.01f, 60}, {}, {7.f, 0.02f, 130.f});

  // Trees and rocks along both sides of the road, fading into the fog.
  auto leaves = flat({0.28f, 0.55f, 0.3f}, "leaves");
  auto trunk = flat({0.45f, 0.32f, 0.22f}, "trunk");
  auto rock = flat({0.58f, 0.58f, 0.6f}, "rock");
  for (int i = 0; i < 14; ++i) {
    for (float side : {-1.f, 1.f}) {
      const float z = -2.f + 9.f * static_cast<float>(i) + (side > 0 ? 4.f : 0.f);
      const float x = side * (8.f + static_cast<float>((i * 7) % 5));
      if (i % 3 == 2) {
        place(s, "Rock", prim::sphere(1.f, 8, 5), {rock}, {x, 0.3f, z}, {0, 30.f * i, 0}, {1.4f, 0.8f, 1.1f});
        continue;
      }
      place(s, "Trunk", prim::cylinder(0.25f, 1.4f, 6), {trunk}, {x, 0.7f, z});
      place(s, "Crown", prim::cone(1.3f, 3.f, 7), {leaves}, {x, 2.6f, z});
    }
  }
}

}  // namespace

void addGameScenePreparation(SceneManager& scenes, const char* sceneName) {
  scenes.addScenePreparation(sceneName, {"soldiers", 2.f, [] {
    for (SoldierWeapon w : {SoldierWeapon::Rifle, SoldierWeapon::Sniper, SoldierWeapon::Bazooka,
                            SoldierWeapon::Grenade, SoldierWeapon::Minigun})
      for (int level = 1; level <= 5; ++level) SoldierModel::mesh(w, level);
  }});
  scenes.addScenePreparation(sceneName, {"enemies", 1.f, [] {
    EnemyModel::mesh(1.f);
    EnemyModel::mesh(1.35f);
  }});
  scenes.addScenePreparation(sceneName, {"field", 1.f, [] {
    CaseModel::tile();
    CaseModel::padlock();
  }});
}

void buildGameScene(SceneManager& s) {
  RenderSettings& look = RenderSettings::current();
  look.fog = true;
  look.fogColor = {0.78f, 0.86f, 0.92f};
  look.fogStartDistance = 18.f;
  look.fogEndDistance = 75.f;
  look.ambientLight = {0.48f, 0.5f, 0.55f};

  GameObject* cam = s.create("Main Camera");
  Camera* camera = cam->addComponent<Camera>();
  camera->fieldOfView = 52.f;
  camera->farClipPlane = 200.f;
  cam->transform().setPosition({0, 14.f, -12.f});
  cam->transform().lookAt({0, 0, 7.5f});

  GameObject* sun = s.create("Sun");
  sun->addComponent<Light>()->intensity = 1.05f;
  sun->transform().setEulerAngles({50.f, 30.f, 0.f});

  buildScenery(s);
  s.create("SoundManager")->addComponent<SoundManager>();
  NativeAdManger::CreateInstance();

  // The catalogue wakes before the progression, which tells it the level.
  CreateField(s);
  GameObject* bin = CreateBin(s);
  CreateEnemiesManager(s);
  CreateLevelProgression(s);
  CreateScreens(s);
  GameManager_Game* gm = CreateGameController(s);
  gm->BinObj = bin;
}

}  // namespace mb::app
