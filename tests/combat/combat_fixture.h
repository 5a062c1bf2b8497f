#pragma once
// Small fights built in the test: enemies on the enemy layer with a distance to the base,
// and shooters that record every shot they fire.
#include <vector>

#include <gtest/gtest.h>

#include "combat/Unit.h"
#include "enemies/EnemyBehaviour.h"
#include "flow/GameLayers.h"
#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace combattest {

// A soldier whose shots land nowhere; it remembers whom it aimed at.
class RecordingUnit : public Unit {
 public:
  std::vector<EnemyBehaviour*> shots;
  void Shoot() override {
    Unit::Shoot();
    shots.push_back(current_Target.get());
  }
};

class CombatTest : public mb::test::EngineTest {
 protected:
  void SetUp() override { GameLayers::Define(); }
  void TearDown() override {
    CharacterBehaviour::fireRateBonusActive = nullptr;
    CharacterBehaviour::autoHeroBonusActive = nullptr;
  }

  EnemyBehaviour* Enemy(glm::vec3 at, float distanceToEnd, float life = 100.f, float radius = 0.5f) {
    mb::GameObject* go = scenes().create("Enemy");
    go->setLayer(GameLayers::Enemy);
    go->transform().setPosition(at);
    go->addComponent<mb::SphereCollider>()->setRadius(radius);
    auto* enemy = go->addComponent<EnemyBehaviour>();
    enemy->distanceToEnd = distanceToEnd;
    enemy->currentLifePoint = enemy->lifePointMax = life;
    enemy->current_State = EnemyBehaviour::State::RUN;
    return enemy;
  }

  // A 1-star soldier at the origin; `firstShoot` false skips the opening delay.
  RecordingUnit* Shooter(float range = 5.f, float interval = 1.f, bool firstShoot = false) {
    mb::GameObject* go = scenes().create("Unit");
    auto* unit = go->addComponent<RecordingUnit>();
    UnitData d;
    d.baseRange = range;
    d.baseFireDelay = interval;
    d.powerShootBack = 0.f;
    unit->ApplyData(d);
    unit->firstShoot = firstShoot;
    return unit;
  }

  static mb::Collider* ColliderOf(EnemyBehaviour* e) { return e->gameObject().getComponent<mb::Collider>(); }
};

}  // namespace combattest
