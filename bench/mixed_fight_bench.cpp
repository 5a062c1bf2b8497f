// A fight frame against a crowd of every enemy kind, beside BM_FightFrame's plain walkers:
// shields soaking hits, giants resizing, drones hovering, hydras splitting and transports
// unloading their passengers as the field's soldiers kill them.
#include <benchmark/benchmark.h>

#include <array>

#include "combat/Unit.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "enemies/EnemyTemplate.h"
#include "flow/GameLayers.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/scene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Kind {
  EnemyBehaviour::Type type;
  EnemyClass kind;
  float life;
};
// Lives low enough that the front rows fall (and split, and unload) during the run.
constexpr std::array<Kind, 8> kKinds{{{EnemyBehaviour::Type::Normal, EnemyClass::Basic, 30.f},
                                      {EnemyBehaviour::Type::Speedy, EnemyClass::Speedy, 30.f},
                                      {EnemyBehaviour::Type::Shield, EnemyClass::Shield, 30.f},
                                      {EnemyBehaviour::Type::Big, EnemyClass::Giant, 90.f},
                                      {EnemyBehaviour::Type::Drone, EnemyClass::Drone, 25.f},
                                      {EnemyBehaviour::Type::Cargot, EnemyClass::Cargo, 60.f},
                                      {EnemyBehaviour::Type::Normal, EnemyClass::Hydra, 60.f},
                                      {EnemyBehaviour::Type::MiniBoss, EnemyClass::MiniBoss, 150.f}}};

void placeMixed(mb::Engine& engine, EnemiesManager& registry, int n, float nearest) {
  const float straightUntil = registry.distanceToStartNavMesh;
  std::array<EnemyTemplate, kKinds.size()> prefabs;
  for (size_t k = 0; k < kKinds.size(); ++k) {
    EnemyData r;
    r.type = kKinds[k].type;
    r.kind = kKinds[k].kind;
    r.lifePointMax = kKinds[k].life;
    r.passengerLife = 30.f;
    prefabs[k] = MakeEnemyTemplate(r);
  }
  for (int i = 0; i < n; ++i) {
    const float z = nearest + 0.5f * static_cast<float>(i / 9);
    mb::GameObject* go = prefabs[static_cast<size_t>(i) % prefabs.size()].instantiate(
        engine.scenes(), {-4.f + static_cast<float>(i % 9), 0.f, z}, glm::quat(1.f, 0.f, 0.f, 0.f));
    EnemyBehaviour* e = go->getComponent<EnemyBehaviour>();
    e->timerCheckMovement = 1.0e9f;  // crowding is not a death here
    registry.distanceToStartNavMesh = i % 3 == 0 ? 1000.f : straightUntil;
    e->Init(false);
  }
  registry.distanceToStartNavMesh = straightUntil;
}

// Fifteen riflemen and gunners before the base, firing at the nearest enemy within 14 m.
void placeArmy(mb::Engine& engine) {
  const UnitEnum kinds[] = {UnitEnum::Gun, UnitEnum::Rifle, UnitEnum::Gatling, UnitEnum::Grenade, UnitEnum::Bazooka};
  for (int i = 0; i < 15; ++i) {
    UnitData d;
    d.unitEnum = kinds[i % 5];
    d.lvlUnit = 1 + i % 4;
    d.baseRange = 14.f;
    d.baseFireDelay = 0.4f + 0.1f * static_cast<float>(i % 4);
    d.baseDamage = 10.f;
    mb::GameObject* go = BuildUnit(engine.scenes(), d);
    go->transform().setPosition({-2.4f + 2.4f * static_cast<float>(i % 3), 0.f, 1.6f * static_cast<float>(i / 3)});
    Unit* unit = go->getComponent<Unit>();
    unit->firstShoot = false;
    unit->ReadyToFight();
  }
}

void BM_MixedKindsFightFrame(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  GameLayers::Define();
  EnemiesManager* registry = CreateEnemiesManager(engine.scenes());
  engine.frame(kFrame);
  const int n = static_cast<int>(state.range(0));
  placeMixed(engine, *registry, n, 12.f);
  placeArmy(engine);
  for (int i = 0; i < 30; ++i) engine.frame(kFrame);
  const int before = registry->countDeadEnemy;
  for (auto _ : state) engine.frame(kFrame);
  // Kills during the run, and the registry's size at its end (passengers and split bodies
  // join it as their parents fall).
  state.counters["killed"] = static_cast<double>(registry->countDeadEnemy - before);
  state.counters["walking"] = static_cast<double>(registry->listEnnemies.size());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MixedKindsFightFrame)->Arg(300)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
