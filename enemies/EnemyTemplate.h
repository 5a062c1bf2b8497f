#pragma once
// The object template of an enemy: an EnemyBehaviour on a root on the enemy layer with its
// collider, rigid body and navigation agent, a holder for its skin, a small life bar, hit
// flashes and an impostor plane. It stands at the template's origin.
#include "enemies/EnemyBehaviour.h"
#include "platform/scene.h"

struct EnemyData {
  EnemyBehaviour::Type type = EnemyBehaviour::Type::Normal;
  float lifePointMax = 10.f;
  int lifeLevelInit = 1;
  float coinValue = 1.f;  // coins at life level 1
  float bulk = 1.f;
  float pourcentActivateLife = 99.f;  // the bar comes with the first hit
  float agentSpeed = 3.f;  // metres per second on the navigation mesh
  bool BlockShoot = false;
};

using EnemyTemplate = mb::Prefab<EnemyData>;

// Builds the enemy as a child of `parent` (a root object without one).
mb::GameObject* BuildEnemy(mb::SceneManager& scenes, const EnemyData& record,
                           mb::Transform* parent = nullptr);
EnemyTemplate MakeEnemyTemplate(EnemyData record);
