// What a frame of the real game costs to draw: the game's own scenes, offscreen at the
// window's size, set up as a player would reach them — a returning player at level 40 buys
// fifteen soldiers (the menu), then starts the fight (its wave walking in, the soldiers
// firing). Each iteration is one whole frame, update and drawing; the counters are what the
// renderer sent to the GPU in the last one, the numbers `state` reports in its "render".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/script.h"
#include "app/session.h"
#include "platform/log.h"
#include "platform/render.h"
#include "support/stored_player.h"

namespace {

namespace fs = std::filesystem;
using mb::app::ScriptRunner;
using mb::app::Session;

// The scripted way to each scene, from the start of the game.
const char* const kToMenu =
    "wait 3\n"
    "click buy\nclick buy\nclick buy\nclick buy\nclick buy\n"
    "click buy\nclick buy\nclick buy\nclick buy\nclick buy\n"
    "click buy\nclick buy\nclick buy\nclick buy\nclick buy\n"
    "wait 0.5\n";
const char* const kToFight = "click start\nwait 6\n";

// One game on a fresh folder, offscreen, walked through `script`; null (with the reason) when
// there is no OpenGL context here or the way there fails.
std::unique_ptr<Session> reach(const std::string& script, std::string& error) {
  const fs::path dir = fs::temp_directory_path() / "mb-bench-render";
  fs::remove_all(dir);
  mb::test::storeReturningPlayer(dir, 40);
  mb::PrefStore::open(dir)->setFloat("TotalCurrencyKey", 1.0e9f);
  mb::app::SessionConfig config{dir};
  config.headless = false;
  config.offscreen = true;
  auto session = std::make_unique<Session>(config);
  if (!session->openDisplay(error)) return nullptr;
  session->start();
  std::istringstream in(script);
  std::ostringstream out;
  const mb::app::CommandTable commands;
  ScriptRunner runner(in, "bench.script", commands);
  mb::app::ScriptContext ctx{*session, out};
  if (runner.runToEnd(ctx, Session::kHeadlessFrameTime) == ScriptRunner::Step::Failed) {
    error = runner.failure();
    return nullptr;
  }
  return session;
}

void runFrames(benchmark::State& state, const std::string& script) {
  mb::log::setConsole(false);
  std::string error;
  std::unique_ptr<Session> session = reach(script, error);
  if (!session) {
    state.SkipWithError(error.c_str());
    return;
  }
  double cpuMs = 0.0;
  for (auto _ : state) {
    session->frame(Session::kHeadlessFrameTime);
    state.PauseTiming();
    cpuMs += session->state()["render"]["cpuMs"].get<double>();
    state.ResumeTiming();
  }
  const nlohmann::json last = session->state();
  const mb::FrameStats stats = session->renderer().lastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["cpuMs"] = cpuMs / static_cast<double>(state.iterations());
  state.counters["enemies"] = last["enemies"].get<double>();
  state.SetLabel(last["panel"].get<std::string>());
}

void BM_GameFrameMenu(benchmark::State& state) { runFrames(state, kToMenu); }
BENCHMARK(BM_GameFrameMenu)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameFrameFight(benchmark::State& state) { runFrames(state, std::string(kToMenu) + kToFight); }
BENCHMARK(BM_GameFrameFight)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
