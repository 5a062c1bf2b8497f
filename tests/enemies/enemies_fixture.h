#pragma once
// The enemy registry as the game scene builds it, a coin manager for the fight's earnings,
// and enemies made from a small template of chosen life and coins.
#include <gtest/gtest.h>

#include "economy/CurrencyManager.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "enemies/EnemyTemplate.h"
#include "flow/GameLayers.h"
#include "support/engine_fixture.h"

namespace enemiestest {

class EnemiesTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    GameLayers::Define();
    registry = CreateEnemiesManager(scenes());
    coins = scenes().create("Coins")->addComponent<CurrencyManager>();
    frames(1);  // the scene starts
  }

  // Without a game controller an enemy walks to the point 40 ahead of it (toward -z).
  EnemyBehaviour* spawn(glm::vec3 at, int level, float life, float gold, float pourcentBar = 100.f) {
    EnemyData record;
    record.lifePointMax = life;
    record.coinValue = gold;
    record.lifeLevelInit = level;
    record.pourcentActivateLife = pourcentBar;
    mb::GameObject* go = MakeEnemyTemplate(record).instantiate(scenes(), at, glm::quat(1.f, 0.f, 0.f, 0.f));
    EnemyBehaviour* enemy = go->getComponent<EnemyBehaviour>();
    enemy->Init(true);
    return enemy;
  }

  EnemiesManager* registry = nullptr;
  CurrencyManager* coins = nullptr;
};

}  // namespace enemiestest
