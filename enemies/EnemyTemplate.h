#pragma once
// The object template of an enemy: a raider model under an EnemyBehaviour with its life,
// life level and coins, standing at the template's origin and facing -z (toward the base).
#include "enemies/EnemyBehaviour.h"
#include "platform/scene.h"

struct EnemyRecord {
  EnemyBehaviour::Type type = EnemyBehaviour::Type::Normal;
  float lifePointMax = 10.f;
  int lifeLevelInit = 1;
  float coinValue = 1.f;
  float bulk = 1.f;
};

using EnemyTemplate = mb::Prefab<EnemyRecord>;

// Builds the enemy as a child of `parent` (a root object without one).
mb::GameObject* BuildEnemy(mb::SceneManager& scenes, const EnemyRecord& record,
                           mb::Transform* parent = nullptr);
EnemyTemplate MakeEnemyTemplate(EnemyRecord record);
