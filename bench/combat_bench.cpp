#include <benchmark/benchmark.h>

#include <vector>

#include "combat/Unit.h"
#include "enemies/EnemyBehaviour.h"
#include "flow/GameLayers.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace {

// A full field of 15 soldiers in three rows before the base, and a wave of enemies spread
// along the road in front of them, some inside every soldier's range.
struct Battle {
  explicit Battle(int enemies) {
    mb::log::setConsole(false);
    GameLayers::Define();
    mb::SceneManager& s = engine.scenes();
    for (int i = 0; i < enemies; ++i) {
      mb::GameObject* go = s.create("Enemy");
      go->setLayer(GameLayers::Enemy);
      go->transform().setPosition({(i % 10) * 0.9f - 4.f, 0.5f, 2.f + (i / 10) * 0.8f});
      go->addComponent<mb::SphereCollider>()->setRadius(0.45f);
      auto* enemy = go->addComponent<EnemyBehaviour>();
      enemy->distanceToEnd = 2.f + (i / 10) * 0.8f;
      enemy->current_State = EnemyBehaviour::State::RUN;
    }
    for (int i = 0; i < 15; ++i) {
      mb::GameObject* go = s.create("Unit");
      go->transform().setPosition({(i % 5) * 1.6f - 3.2f, 0.f, -(i / 5) * 1.6f});
      auto* unit = go->addComponent<Unit>();
      UnitData d;
      d.baseRange = 7.f;
      d.powerShootBack = 0.f;
      unit->ApplyData(d);
      unit->firstShoot = false;
      units.push_back(unit);
    }
    engine.frame(1.f / 60.f);
    mb::Physics::of(engine).syncTransforms();
  }
  mb::Engine engine;
  std::vector<Unit*> units;
};

// One frame in which every soldier's shot is due: 15 range queries and target choices.
void BM_FieldOfSoldiersQueryingAWave(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (Unit* unit : battle.units) unit->CheckEnemies(true);
    benchmark::DoNotOptimize(battle.units.front()->current_Target.get());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(battle.units.size()));
}
BENCHMARK(BM_FieldOfSoldiersQueryingAWave)->Arg(300);

}  // namespace
