#include "app/game_scene.h"

#include <array>

#include "combat/SoldierModel.h"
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

  // The base: a wall with towers across the road behind the field.
  auto stone = flat({0.62f, 0.6f, 0.58f}, "stone");
  auto roof = flat({0.7f, 0.28f, 0.22f}, "roof");
  GameObject* base = s.create("Base");
  base->transform().setPosition({0, 0, -5.2f});
  place(s, "Wall", prim::box(), {stone}, {0, 0.9f, 0}, {}, {12.f, 1.8f, 1.2f}, &base->transform());
  for (float x : {-6.5f, 6.5f}) {
    place(s, "Tower", prim::cylinder(1.f, 3.4f, 10), {stone}, {x, 1.7f, 0}, {}, {1.f, 1.f, 1.f}, &base->transform());
    place(s, "TowerRoof", prim::cone(1.3f, 1.6f, 10), {roof}, {x, 4.2f, 0}, {}, glm::vec3(1.f), &base->transform());
  }
  for (int i = -5; i <= 5; i += 2)
    place(s, "Merlon", prim::box(), {stone}, {static_cast<float>(i), 2.0f, 0}, {}, {0.7f, 0.5f, 1.2f},
          &base->transform());
  // Smoke curling from two braziers on the wall.
  for (float x : {-3.f, 3.f}) {
    GameObject* fire = s.create("Brazier", &base->transform());
    fire->transform().setLocalPosition({x, 2.3f, 0});
    fire->transform().setEulerAngles({-90.f, 0, 0});
    SceneManager::BuildScope scope(s);
    ParticleSystem* smoke = fire->addComponent<ParticleSystem>();
    smoke->looping = true;
    smoke->rateOverTime = 14.f;
    smoke->shape = ParticleSystem::Shape::Cone;
    smoke->coneAngle = 12.f;
    smoke->startSpeed = {0.8f, 1.3f};
    smoke->startLifetime = {1.6f, 2.4f};
    smoke->startSize = {0.6f, 0.9f};
    smoke->sizeAtEnd = 2.6f;
    smoke->startColor = {0.92f, 0.92f, 0.95f, 0.55f};
    smoke->colorAtEnd = {1.f, 1.f, 1.f, 0.f};
    smoke->look.texture = EffectLook::softDot();
  }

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

void buildField(SceneManager& s) {
  // Three columns by four rows in front of the base; the back row is still locked.
  GameObject* field = s.create("Field");
  const float step = CaseModel::kSize + 0.15f;
  int index = 0;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col, ++index) {
      const bool locked = row == 3;
      const glm::vec3 p{(static_cast<float>(col) - 1.f) * step, 0.f, -2.6f + static_cast<float>(row) * step};
      place(s, "FieldCase", CaseModel::tile(), CaseModel::tileMaterials(locked), p, {}, glm::vec3(1.f),
            &field->transform());
      if (locked)
        place(s, "Padlock", CaseModel::padlock(), CaseModel::padlockMaterials(), p + glm::vec3(0, 0.12f, 0),
              {0, 180.f, 0}, glm::vec3(1.f), &field->transform());
    }
  }

  // A few soldiers of rising levels, facing the enemies.
  struct Standing {
    int col, row;
    SoldierWeapon weapon;
    int level;
  };
  const std::array<Standing, 5> army = {{{0, 0, SoldierWeapon::Rifle, 1},
                                         {1, 0, SoldierWeapon::Rifle, 2},
                                         {2, 0, SoldierWeapon::Sniper, 1},
                                         {1, 1, SoldierWeapon::Bazooka, 3},
                                         {0, 2, SoldierWeapon::Minigun, 5}}};
  const auto uniform = SoldierModel::materials({0.36f, 0.5f, 0.3f, 1.f});
  for (const Standing& u : army) {
    const glm::vec3 p{(static_cast<float>(u.col) - 1.f) * step, 0.14f, -2.6f + static_cast<float>(u.row) * step};
    place(s, "Unit", SoldierModel::mesh(u.weapon, u.level), uniform, p, {}, glm::vec3(1.1f), &field->transform());
  }
}

void buildWave(SceneManager& s) {
  GameObject* wave = s.create("Wave");
  const auto materials = EnemyModel::materials();
  for (int i = 0; i < 24; ++i) {
    const float x = -2.6f + 1.1f * static_cast<float>(i % 6) + 0.3f * static_cast<float>((i / 6) % 2);
    const float z = 14.f + 3.2f * static_cast<float>(i / 6) + 0.4f * static_cast<float>(i % 3);
    const float bulk = i % 7 == 3 ? 1.35f : 1.f;
    MeshRenderer* r = place(s, "Enemy", EnemyModel::mesh(bulk), materials, {x, 0, z}, {0, 180.f, 0},
                            glm::vec3(bulk), &wave->transform());
    r->setTint(EnemyModel::Body, EnemyModel::lifeLevelColor(i % 4));
  }
}

void buildLabel(SceneManager& s) {
  GameObject* canvas = ui::createCanvas(s, "HUD");
  GameObject* banner = ui::create(s, "LevelBanner", canvas);
  banner->getComponent<RectTransform>()->anchorAt({0.5f, 1.f}).setSize({560, 130}).setPosition({0, -140});
  UiImage* plate = banner->addComponent<UiImage>();
  plate->setSprite("panel");
  plate->color = {0.12f, 0.2f, 0.36f, 0.8f};
  plate->raycastTarget = false;
  GameObject* textObject = ui::create(s, "LevelText", banner);
  textObject->getComponent<RectTransform>()->stretch();
  Text* text = textObject->addComponent<Text>();
  text->setText("第 " + std::to_string(PlayerPrefs::GetInt("LM_CurrentLevel", 1)) + " 关");
  text->fontSize = 76.f;
  text->alignment = TextAnchor::MiddleCenter;
  text->outlineColor = {0.05f, 0.08f, 0.15f, 1.f};
  text->outlineWidth = 4.f;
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
  buildField(s);
  buildWave(s);
  buildLabel(s);
}

}  // namespace mb::app
