/*
 * Times navigation work on a road dotted with rocks: the bake alone, then crowd steps over the
 * baked result. Each benchmark builds the same road in its own engine. The crowd one bakes once,
 * adds its agents and warms up before the timed loop, so only steps are measured.
 */
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/scene.h"

namespace {

constexpr float kRoadWidth = 14.f;
constexpr float kRoadLength = 400.f;

// A long road with rocks along it, as a level's enemy path.
void buildRoad(mb::SceneManager& scenes) {
  mb::GameObject* road = scenes.create("Road");
  road->transform().setPosition({0.f, 0.f, kRoadLength * 0.5f});
  road->addComponent<mb::NavMeshSurface>()->size = {kRoadWidth, kRoadLength};
  for (int i = 0; i < 12; ++i) {
    mb::GameObject* rock = scenes.create("Rock");
    // Rocks alternate sides, x = -3 for even i and 3 for odd, from z = 30 to 360.
    rock->transform().setPosition({(i % 2 ? 3.f : -3.f), 0.5f, 30.f + 30.f * i});
    rock->transform().setEulerAngles({0.f, 20.f * i, 0.f});
    rock->addComponent<mb::NavMeshObstacle>()->size = {2.5f, 1.f, 2.5f};
  }
}

void BM_NavigationBakeRoad(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  buildRoad(engine.scenes());
  mb::Navigation& nav = mb::Navigation::of(engine);
  for (auto _ : state) benchmark::DoNotOptimize(nav.bake());
}
BENCHMARK(BM_NavigationBakeRoad)->Unit(benchmark::kMillisecond);

// One crowd step (1/60 s) of `range(0)` agents walking the road in a loose column.
void BM_NavigationUpdate(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  buildRoad(engine.scenes());
  mb::Navigation& nav = mb::Navigation::of(engine);
  nav.bake();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    mb::GameObject* go = engine.scenes().create("Enemy");
    // Eight to a row, 1.4 apart, so x runs from -5 to 4.8, within the road's half-width of 7; 300
    // agents make 38 rows.
    go->transform().setPosition({-5.f + 1.4f * (i % 8), 0.f, 2.f + 1.4f * (i / 8)});
    auto* agent = go->addComponent<mb::NavMeshAgent>();
    agent->radius = 0.4f;
    agent->speed = 2.5f + 0.1f * (i % 10);
    agent->setDestination({0.f, 0.f, kRoadLength - 2.f});
  }
  for (int i = 0; i < 120; ++i) nav.step(1.f / 60.f);  // paths found, column under way
  for (auto _ : state) nav.step(1.f / 60.f);
  state.counters["crowd"] = nav.crowdSize();
  // Counts agent steps, so the runs with 1 and 300 agents compare per agent.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NavigationUpdate)->Arg(1)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
