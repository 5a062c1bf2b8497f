// The real headless bot run, as `merge-bastion --headless --autoplay N` does it, on a fresh
// data folder each time: how many seconds of game a wall-clock second plays.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

void BM_HeadlessAutoplay(benchmark::State& state) {
  mb::log::setConsole(false);
  const std::string attempts = std::to_string(state.range(0));
  const fs::path dir = fs::temp_directory_path() / "mb-bench-headless";
  double gameSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    const std::string dirText = dir.string();
    const std::vector<const char*> argv = {"merge-bastion",  "--headless", "--autoplay",
                                           attempts.c_str(), "--data-dir", dirText.c_str()};
    std::ostringstream out, err;
    state.ResumeTiming();
    const int code = mb::app::runMain(static_cast<int>(argv.size()), argv.data(), out, err);
    state.PauseTiming();
    if (code != 0) {
      state.SkipWithError("the bot run failed");
      break;
    }
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("seconds") && j["seconds"].is_number())
        gameSeconds += j["seconds"].get<double>();
    }
    state.ResumeTiming();
  }
  fs::remove_all(dir);
  // Divided by the wall time of the runs: game seconds per wall second.
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessAutoplay)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
