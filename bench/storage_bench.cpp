#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// Per-write times of a run, in microseconds, reported as their median (and 99th percentile, the
// writes that met a checkpoint): the mean alone hides whether the usual write is cheap.
class WriteTimes {
 public:
  explicit WriteTimes(benchmark::State& state) : state_(state) {
    times_.reserve(static_cast<size_t>(std::min<benchmark::IterationCount>(state.max_iterations, 1 << 20)));
  }
  ~WriteTimes() {
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    state_.counters["median_us"] = times_[times_.size() / 2];
    state_.counters["p99_us"] = times_[std::min(times_.size() - 1, times_.size() * 99 / 100)];
  }
  WriteTimes(const WriteTimes&) = delete;
  WriteTimes& operator=(const WriteTimes&) = delete;

  template <class Write>
  void time(Write write) {
    const auto start = std::chrono::steady_clock::now();
    write();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    times_.push_back(took.count());
  }

 private:
  benchmark::State& state_;
  std::vector<double> times_;
};

// An on-disk store installed as the game's, for the run of one benchmark. Declared before the
// run's WriteTimes, so the times are reported before the store goes.
class GameStore {
 public:
  explicit GameStore(benchmark::State& state) : store_(mb::PrefStore::open(dir_.path)) {
    if (!store_->persistent()) state.SkipWithError("no file-backed store");
    mb::PlayerPrefs::install(store_.get());
  }
  ~GameStore() { mb::PlayerPrefs::install(nullptr); }
  GameStore(const GameStore&) = delete;
  GameStore& operator=(const GameStore&) = delete;

 private:
  ScratchDir dir_;
  std::unique_ptr<mb::PrefStore> store_;
};

// One preference write as the game makes it: PlayerPrefs::SetInt on the installed store, in a
// prefs.db on disk, the call returning once the write is committed.
void BM_PlayerPrefsSetInt(benchmark::State& state) {
  GameStore game(state);
  int i = 0;
  WriteTimes times(state);
  for (auto _ : state) times.time([&] { mb::PlayerPrefs::SetInt("coins", ++i); });
}
BENCHMARK(BM_PlayerPrefsSetInt);

// A level's result saved together: three keys in one PrefsBatch, one commit.
void BM_PrefsBatchThreeKeys(benchmark::State& state) {
  GameStore game(state);
  int i = 0;
  WriteTimes times(state);
  for (auto _ : state) {
    ++i;
    times.time([&] {
      mb::PrefsBatch batch;
      mb::PlayerPrefs::SetInt("level", i);
      mb::PlayerPrefs::SetInt("stars_" + std::to_string(i % 50), i % 4);
      mb::PlayerPrefs::SetInt("coins", i * 3);
    });
  }
}
BENCHMARK(BM_PrefsBatchThreeKeys);

void BM_PrefGetInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = mb::PrefStore::open(dir.path);
  for (int k = 0; k < 200; ++k) store->setInt("key" + std::to_string(k), k);
  store->setInt("coins", 250);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("coins"));
}
BENCHMARK(BM_PrefGetInt);

}  // namespace
