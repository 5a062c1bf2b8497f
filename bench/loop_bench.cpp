// One frame of the game loop with nothing in it but the game scene, and with a few
// hundred idle objects: the engine's own overhead per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/session.h"
#include "platform/log.h"

namespace {

void BM_EmptyGameFrame(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::app::Session session({{}, 1, true});
  session.start();
  for (int i = 0; i < state.range(0); ++i) session.engine().scenes().create("idle");
  for (auto _ : state) session.frame(mb::app::Session::kHeadlessFrameTime);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyGameFrame)->Arg(0)->Arg(500);

}  // namespace
