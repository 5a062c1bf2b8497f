#pragma once
// The enemy registry as the game scene builds it, a coin manager for the fight's earnings,
// and enemies made from a small template of chosen life and coins.
#include <gtest/gtest.h>

#include "economy/CurrencyManager.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "enemies/EnemyTemplate.h"
#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "platform/storage.h"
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

  // An enemy of any kind, from its template record, started as a wave starts it.
  template <class Kind = EnemyBehaviour>
  Kind* spawnKind(EnemyData record, glm::vec3 at) {
    mb::GameObject* go = MakeEnemyTemplate(record).instantiate(scenes(), at, glm::quat(1.f, 0.f, 0.f, 0.f));
    Kind* enemy = go->getComponent<Kind>();
    EXPECT_NE(enemy, nullptr) << "the template carries its kind's class";
    if (enemy) enemy->Init(true);
    return enemy;
  }

  EnemiesManager* registry = nullptr;
  CurrencyManager* coins = nullptr;
};

// The same with a real game controller, so arrivals harm a base and the last enemy wins.
class FightTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    // A returning player: the attempt opens on the menu.
    mb::PlayerPrefs::SetInt("FirstLaunchGame", 1);
    mb::PlayerPrefs::SetInt("TutoMenu", 1);
    mb::PlayerPrefs::SetInt("TutoMenu_2", 1);
    mb::GameObject* end = scenes().create("PosEnd");
    end->transform().setPosition({0.f, 0.f, -3.9f});
    gm = scenes().create("GameManager")->addComponent<GameManager_Game>();
    gm->posEnd = &end->transform();
    gm->timerSuccess = 1.f;
    gm->timerGameOver = 1.f;
  }
  void startFight(int life) {
    gm->InitLifeCount = life;
    frames(1);  // the controller starts: the base gets its life
    gm->StartGame(false);
    ASSERT_EQ(gm->currentLifeCount, life);
  }
  GameManager_Game* gm = nullptr;
};

}  // namespace enemiestest
