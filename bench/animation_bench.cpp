#include <benchmark/benchmark.h>

#include <vector>

#include "enemies/EnemyRig.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

// One frame of a wave of `range(0)` rigged enemies: running, some cross-fading into a
// dance, some dying, each with seven bones.
void BM_AnimateEnemies(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  const int n = static_cast<int>(state.range(0));
  std::vector<mb::Animator*> animators;
  for (int i = 0; i < n; ++i) {
    mb::GameObject* enemy = EnemyRig::build(engine.scenes(), 1.f + 0.1f * static_cast<float>(i % 4));
    enemy->transform().setPosition({static_cast<float>(i % 20), 0.f, static_cast<float>(i / 20)});
    animators.push_back(enemy->getComponent<mb::Animator>());
  }
  engine.frame(1.f / 60.f);
  for (int i = 0; i < n; ++i) {
    if (i % 3 == 1) {
      animators[static_cast<size_t>(i)]->setBool("Running", false);
      animators[static_cast<size_t>(i)]->setFloat("Dance", static_cast<float>(1 + i % 3));
    }
    if (i % 7 == 0) animators[static_cast<size_t>(i)]->setTrigger("Die");
  }
  for (auto _ : state) engine.frame(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimateEnemies)->Arg(300);

// The animation pass alone for the same wave, without the rest of the frame.
void BM_AdvanceAnimators(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  const int n = static_cast<int>(state.range(0));
  std::vector<mb::Animator*> animators;
  for (int i = 0; i < n; ++i) animators.push_back(EnemyRig::build(engine.scenes())->getComponent<mb::Animator>());
  engine.frame(1.f / 60.f);
  for (auto _ : state)
    for (mb::Animator* a : animators) a->advance(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AdvanceAnimators)->Arg(300);

}  // namespace
