#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage.h"

namespace {

// A throwaway data folder for one benchmark run.
struct ScratchDir {
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mb-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// One committed, synced write: the cost of a setter in the game.
void BM_PrefSetInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = mb::PrefStore::open(dir.path);
  if (!store->persistent()) state.SkipWithError("no file-backed store");
  int i = 0;
  for (auto _ : state) store->setInt("coins", ++i);
}
BENCHMARK(BM_PrefSetInt);

void BM_PrefGetInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = mb::PrefStore::open(dir.path);
  for (int k = 0; k < 200; ++k) store->setInt("key" + std::to_string(k), k);
  store->setInt("coins", 250);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("coins"));
}
BENCHMARK(BM_PrefGetInt);

}  // namespace
