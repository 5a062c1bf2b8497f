#include "enemies/EnemyTemplate.h"

#include <cmath>

#include "enemies/EnemiesManager.h"
#include "flow/GameLayers.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"

namespace {

constexpr float kHeight = 1.3f;  // the raider's height at bulk 1

mb::MeshRenderer* box(mb::SceneManager& scenes, mb::Transform& parent, const char* name, glm::vec3 pos,
                      glm::vec3 size, glm::vec4 color, const char* material) {
  mb::GameObject* go = scenes.create(name, &parent);
  go->transform().setLocalPosition(pos);
  go->transform().setLocalScale(size);
  auto* r = go->addComponent<mb::MeshRenderer>();
  static const std::shared_ptr<mb::Mesh> unitBox = mb::primitives::box();  // every bar's, one batch
  r->setMesh(unitBox);
  auto mat = mb::Material::shared(color, material);
  mat->unlit = true;
  r->setMaterial(mat);
  return r;
}

ParticleTemplate poof() {
  ParticleLook look;
  look.color = {0.85f, 0.85f, 0.8f, 0.9f};
  look.colorAtEnd = {0.6f, 0.6f, 0.6f, 0.f};
  look.burst = 14;
  look.speed = {0.6f, 1.6f};
  look.size = {0.35f, 0.7f};
  look.lifetime = {0.3f, 0.6f};
  look.radius = 0.3f;
  look.destroyAfter = 1.f;
  return MakeParticleTemplate(look);
}

}  // namespace

mb::GameObject* BuildEnemy(mb::SceneManager& scenes, const EnemyData& record, mb::Transform* parent) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Enemy", parent);
  root->setLayer(GameLayers::Enemy);
  EnemyBehaviour* enemy = root->addComponent<EnemyBehaviour>();
  enemy->typeEnemy = record.type;
  enemy->lifePointMax = record.lifePointMax;
  enemy->currentLifePoint = record.lifePointMax;
  enemy->lifeLevelInit = record.lifeLevelInit;
  enemy->amountGoldDead = static_cast<int>(std::lround(record.coinValue));
  enemy->pourcentActivateLife = record.pourcentActivateLife;
  enemy->BlockShoot = record.BlockShoot;
  const float bulk = record.bulk > 0.f ? record.bulk : 1.f;

  // What shooters find on the enemy layer; the rigid body's shape when it is blown away.
  auto* capsule = root->addComponent<mb::CapsuleCollider>();
  capsule->setRadius(0.35f * bulk);
  capsule->setHeight(kHeight);
  capsule->setCenter({0.f, kHeight / 2.f, 0.f});
  enemy->collider = capsule;
  auto* body = root->addComponent<mb::Rigidbody>();
  body->setKinematic(true);
  body->setUseGravity(false);
  body->setMass(1.f);
  enemy->rigd = body;
  auto* agent = root->addComponent<mb::NavMeshAgent>();
  agent->speed = record.agentSpeed;
  agent->radius = 0.35f * bulk;
  agent->setEnabled(false);
  enemy->agent = agent;

  mb::GameObject* model = scenes.create("Model3D", &root->transform());
  model->setLayer(GameLayers::Enemy);
  model->transform().setLocalScale(glm::vec3(bulk));  // brutes are bigger than their skin
  enemy->model3D = model;

  // A small bar over the head: a dark back and a fill scaled along x from its left end.
  mb::GameObject* bar = scenes.create("LifeBar", &root->transform());
  bar->transform().setLocalPosition({0.f, kHeight + 0.35f, 0.f});
  // The enemy faces the camera along its +z: the fill stands in front of the back.
  box(scenes, bar->transform(), "Back", {0.f, 0.f, -0.02f}, {0.9f, 0.14f, 0.02f}, {0.1f, 0.1f, 0.1f, 1.f},
      "enemy-life-back");
  mb::GameObject* fillPivot = scenes.create("Fill", &bar->transform());
  fillPivot->transform().setLocalPosition({-0.42f, 0.f, 0.f});
  box(scenes, fillPivot->transform(), "FillBox", {0.42f, 0.f, 0.01f}, {0.84f, 0.09f, 0.02f},
      {0.9f, 0.15f, 0.12f, 1.f}, "enemy-life-fill");
  enemy->lifeBar = &bar->transform();
  enemy->lifeRemaning = &fillPivot->transform();
  bar->setActive(false);

  // Hit flashes at chest height; one plays per unit hit.
  for (const glm::vec4& color : {glm::vec4(1.f, 0.85f, 0.4f, 1.f), glm::vec4(1.f, 0.5f, 0.3f, 1.f)}) {
    mb::GameObject* flash = scenes.create("HitFlash", &root->transform());
    flash->transform().setLocalPosition({0.f, 0.8f, 0.f});
    auto* ps = flash->addComponent<mb::ParticleSystem>();
    ps->playOnAwake = false;
    ps->bursts = {{0.f, 6}};
    ps->duration = 0.2f;
    ps->startSpeed = {1.f, 2.5f};
    ps->startSize = {0.08f, 0.18f};
    ps->startLifetime = {0.1f, 0.25f};
    ps->startColor = color;
    ps->look.texture = mb::EffectLook::softDot();
    ps->look.additive = true;
    enemy->hitParticules.emplace_back(ps);
  }
  enemy->poofParticules = poof();

  // The impostor: an upright quad the registry's filmed picture is shown on.
  mb::GameObject* plane = scenes.create("PlaneOpti", &root->transform());
  mb::GameObject* quad = scenes.create("Quad", &plane->transform());
  quad->transform().setLocalPosition({0.f, 0.f, 0.f});
  quad->transform().setLocalScale(glm::vec3(1.6f * std::max(bulk, 1.f) / 10.f));
  auto* quadRenderer = quad->addComponent<mb::MeshRenderer>();
  // One quad mesh for every enemy, so all impostors showing a level share a batch.
  static const std::shared_ptr<mb::Mesh> quadMesh = mb::primitives::plane(10.f);
  quadRenderer->setMesh(quadMesh);
  plane->transform().setLocalPosition({0.f, 0.75f, 0.f});
  plane->setActive(false);
  enemy->planeOpti = plane;
  return root;
}

EnemyTemplate MakeEnemyTemplate(EnemyData record) {
  return EnemyTemplate(record,
                       [](mb::SceneManager& scenes, const EnemyData& r) { return BuildEnemy(scenes, r); });
}
