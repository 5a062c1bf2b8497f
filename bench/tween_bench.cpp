/*
 * Times one update of the tween manager with 100, 1000 or 10000 tweens. They are all started
 * before the timed loop and repeat endlessly, so each iteration finds the same number running.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace {

// One frame of the tween manager with `range(0)` endless tweens running, half of them
// moving transforms and half driving plain float values.
void BM_TweenUpdate(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  mb::TweenManager& tweens = engine.tweens();
  const int n = static_cast<int>(state.range(0));
  // Sized once and not grown afterwards, because the odd tweens keep pointers into it that a
  // reallocation would leave dangling. With n = 100 it has 51 slots, and i = 99 writes slot 49.
  std::vector<float> values(n / 2 + 1, 0.f);
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      mb::Transform& t = engine.scenes().create("tweened")->transform();
      tweens.move(t, {1.f, 2.f, 3.f}, 1.f).setEase(mb::Ease::OutBack).setLoops(-1,
                                                                           mb::LoopType::Yoyo);
    } else {
      float* v = &values[i / 2];
      tweens.value(nullptr, 0.f, 100.f, 0.5f, [v](float x) { *v = x; })
          .setEase(mb::Ease::OutElastic)
          .setLoops(-1, mb::LoopType::Restart);
    }
  }
  for (auto _ : state) {
    tweens.update(1.f / 60.f, 1.f / 60.f);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
