#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace {

// A field of `n` colliders (spheres, boxes and capsules by turns) on a 1.5 m grid, as
// soldiers and enemies stand on the board, plus the ground.
struct Field {
  explicit Field(int n) {
    mb::log::setConsole(false);
    mb::SceneManager& s = engine.scenes();
    mb::GameObject* ground = s.create("ground");
    ground->transform().setPosition({0.f, -0.5f, 0.f});
    ground->addComponent<mb::BoxCollider>()->setSize({100.f, 1.f, 100.f});
    for (int i = 0; i < n; ++i) {
      mb::GameObject* go = s.create("unit");
      go->setLayer(1 + i % 3);
      go->transform().setPosition({(i % 20) * 1.5f, 0.5f, (i / 20) * 1.5f});
      if (i % 3 == 0)
        go->addComponent<mb::SphereCollider>()->setRadius(0.4f);
      else if (i % 3 == 1)
        go->addComponent<mb::BoxCollider>()->setSize(glm::vec3(0.8f));
      else
        go->addComponent<mb::CapsuleCollider>()->setHeight(1.6f);
      units.push_back(go);
    }
    physics = &mb::Physics::of(engine);
    physics->syncTransforms();
  }
  glm::vec3 probe(int i) const { return {(i * 7 % 20) * 1.5f + 0.3f, 0.5f, (i * 3 % 15) * 1.5f}; }

  mb::Engine engine;
  mb::Physics* physics = nullptr;
  std::vector<mb::GameObject*> units;
};

// One range check: a 2 m sphere against the colliders of two layers.
void BM_OverlapSphere(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  const uint32_t mask = mb::LayerMask::of(1) | mb::LayerMask::of(2);
  int i = 0, found = 0;
  for (auto _ : state) {
    auto hits = field.physics->overlapSphere(field.probe(i++), 2.f, mask);
    found += static_cast<int>(hits.size());
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(std::max(i, 1));
}
BENCHMARK(BM_OverlapSphere)->Arg(300);

// The same query after one unit moved, so each query first syncs that transform.
void BM_OverlapSphereAfterAMove(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    mb::Transform& t = field.units[static_cast<size_t>(i) % field.units.size()]->transform();
    t.setPosition(t.position() + glm::vec3(0.f, 0.f, (i & 1) ? 0.01f : -0.01f));
    auto hits = field.physics->overlapSphere(field.probe(i++), 2.f);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_OverlapSphereAfterAMove)->Arg(300);

// A tap on the board: a ray from above down through the field.
void BM_Raycast(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    const glm::vec3 p = field.probe(i++);
    auto hit = field.physics->raycast({{p.x, 20.f, p.z - 10.f}, glm::normalize(glm::vec3(0.f, -2.f, 1.f))});
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_Raycast)->Arg(300);

// One fixed step with the field standing still and 20 bodies falling onto it.
void BM_FixedStep(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  for (int i = 0; i < 20; ++i) {
    mb::GameObject* go = field.engine.scenes().create("crate");
    go->transform().setPosition({i * 1.5f, 5.f, 40.f});
    go->addComponent<mb::BoxCollider>();
    go->addComponent<mb::Rigidbody>();
  }
  for (auto _ : state) field.physics->step(0.02f);
}
BENCHMARK(BM_FixedStep)->Arg(300);

}  // namespace
