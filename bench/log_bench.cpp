/*
 * Times one debug log call per iteration, with no setup.
 */
#include <benchmark/benchmark.h>

#include "platform/log.h"

static void BM_LogLineBelowLevel(benchmark::State& state) {
  for (auto _ : state) mb::log::debug("dropped");
}
BENCHMARK(BM_LogLineBelowLevel);
