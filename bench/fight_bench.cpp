#include <benchmark/benchmark.h>

#include <vector>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "enemies/EnemyTemplate.h"
#include "flow/GameLayers.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

// `n` enemies of the game's registry walking the road toward their target 40 ahead: a third
// on their navigation agents, the rest on their straight approach (as impostors).
void placeEnemies(mb::Engine& engine, EnemiesManager& registry, int n) {
  const float straightUntil = registry.distanceToStartNavMesh;
  EnemyData record;
  record.lifePointMax = 1.0e9f;  // nothing dies during the run
  const EnemyTemplate prefab = MakeEnemyTemplate(record);
  for (int i = 0; i < n; ++i) {
    const float z = 45.f + 0.5f * static_cast<float>(i / 9);
    mb::GameObject* go = prefab.instantiate(engine.scenes(), {-4.f + static_cast<float>(i % 9), 0.f, z},
                                            glm::quat(1.f, 0.f, 0.f, 0.f));
    EnemyBehaviour* e = go->getComponent<EnemyBehaviour>();
    e->timerCheckMovement = 1.0e9f;  // crowding is not a death here
    registry.distanceToStartNavMesh = i % 3 == 0 ? 1000.f : straightUntil;
    e->Init(false);
  }
  registry.distanceToStartNavMesh = straightUntil;
}

// One frame (1/60 s): every enemy's walk, the navigation crowd, the physics step, and the
// range checks of a 20-soldier army (one sphere overlap each on the enemy layer).
void BM_EnemiesFrame(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  GameLayers::Define();
  EnemiesManager* registry = CreateEnemiesManager(engine.scenes());
  engine.frame(1.f / 60.f);
  const int n = static_cast<int>(state.range(0));
  placeEnemies(engine, *registry, n);
  for (int i = 0; i < 30; ++i) engine.frame(1.f / 60.f);  // agents have their paths
  mb::Physics& physics = mb::Physics::of(engine);
  const uint32_t mask = GameLayers::Mask(GameLayers::Enemy);
  size_t found = 0;
  for (auto _ : state) {
    engine.frame(1.f / 60.f);
    for (int s = 0; s < 20; ++s)
      found += physics.overlapSphere({-3.f + 0.3f * static_cast<float>(s), 0.5f, 2.f}, 12.f, mask).size();
  }
  benchmark::DoNotOptimize(found);
  state.counters["walking"] = static_cast<double>(registry->listEnnemies.size());
  state.SetItemsProcessed(state.iterations() * n);
  // Gone before the engine: its teardown does not disable a collider whose object holds a
  // live rigid body, and the world would then look at a half-destroyed object.
  for (EnemyBehaviour* e : engine.scenes().findObjectsOfType<EnemyBehaviour>(true))
    engine.scenes().destroy(&e->gameObject());
  engine.frame(1.f / 60.f);
}
// 2 s of frames: nobody reaches its target meanwhile, so the count holds.
BENCHMARK(BM_EnemiesFrame)->Arg(300)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnemiesFrame)->RangeMultiplier(2)->Range(50, 800)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
