#include <benchmark/benchmark.h>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

// Start-up cost of sound: reading every recipe of the game and synthesising all its clips.
void BM_SynthesiseAllClips(benchmark::State& state) {
  mb::log::setConsole(false);
  double seconds = 0;
  for (auto _ : state) {
    mb::AudioClips::clear();
    mb::AudioClips::loadRecipes(mb::AudioClips::defaultFolder());
    mb::AudioClips::prepareAll();
    seconds = 0;
    for (const auto& name : mb::AudioClips::names()) seconds += mb::AudioClips::get(name)->length();
  }
  state.counters["audio_s"] = seconds;
  mb::AudioClips::clear();
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

// Reading the recipes, then one clip: a short shot and a long layered explosion.
void BM_SynthesiseClip(benchmark::State& state, const char* name) {
  mb::log::setConsole(false);
  for (auto _ : state) {
    mb::AudioClips::clear();
    mb::AudioClips::loadRecipes(mb::AudioClips::defaultFolder());
    const mb::ClipRef clip = mb::AudioClips::get(name);
    mb::AudioClips::finish();  // made on the worker: the bench waits for it
    benchmark::DoNotOptimize(clip->samples.data());
  }
  mb::AudioClips::clear();
}
BENCHMARK_CAPTURE(BM_SynthesiseClip, rifle, "rifle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, explosion_big, "explosion_big")->Unit(benchmark::kMillisecond);

// Starting a one-shot on the null device (the cost a shot adds to a frame).
void BM_PlayOneShot(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  mb::Audio::initialise(mb::AudioBackendKind::Null);
  auto* source = engine.scenes().create("Speaker")->addComponent<mb::AudioSource>();
  auto clip = mb::AudioClips::silent("shot");
  for (auto _ : state) source->playOneShot(clip);
  mb::Audio::shutdown();
}
BENCHMARK(BM_PlayOneShot);

}  // namespace
