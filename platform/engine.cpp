/*
 * Runs the game frame by frame and makes one engine reachable from anywhere. Creating an Engine
 * makes it current and installs its preference store; destroying it puts back the engine and store
 * that were there before, so nested engines must go in reverse order of creation. frame() sets the
 * clocks first, then takes the frame through input, scenes, scheduler and tweens, with the steps
 * registered through addPhase slotted in between.
 */
#include "platform/engine.h"

#include <cstdlib>

#include "platform/log.h"
#include "platform/tween.h"

namespace mb {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(const EngineConfig& config)
    : random_(config.seed),
      prefs_(config.dataDir.empty() ? PrefStore::inMemory() : PrefStore::open(config.dataDir)),
      files_(config.dataDir), previousPrefs_(PlayerPrefs::installed()),
      tweens_(std::make_unique<TweenManager>()), scenes_(std::make_unique<SceneManager>(*this)),
      previous_(g_current) {
  g_current = this;
  PlayerPrefs::install(prefs_.get());
}

Engine::~Engine() {
  // Components may still reach the engine, its scenes included, from OnDestroy while the
  // scene goes.
  scenes_->destroyAll();
  scenes_.reset();
  tweens_.reset();
  PlayerPrefs::install(previousPrefs_);
  g_current = previous_;
}

Engine& Engine::get() {
  if (!g_current) {
    log::error("The engine was used before one was created");
    std::abort();
  }
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::addPhase(FramePhase phase, std::function<void()> step) {
  phases_.emplace_back(phase, std::move(step));
}

// Steps of the same phase run in the order addPhase received them.
void Engine::runPhase(FramePhase phase) {
  for (size_t i = 0; i < phases_.size(); ++i)
    if (phases_[i].first == phase) phases_[i].second();
}

void Engine::frame(float unscaledDt) {
  time_.beginFrame(unscaledDt);
  clock_.tick(unscaledDt);
  runPhase(FramePhase::Input);
  input_.dispatchPointer();
  scenes_->startPending();

  // Fixed steps replay game time in 20 ms slices; the leftover carries to the next frame.
  const double frameEnd = time_.time();
  fixedAccumulator_ += time_.deltaTime();
  double fixedClock = frameEnd - fixedAccumulator_;
  // A deltaTime of 0.05 with nothing carried over gives two steps, at 0.03 and 0.01 before
  // frameEnd, and carries 0.01. The 1e-9 lets a remainder that rounding left just under 20 ms
  // count as a full step.
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-9) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    fixedClock += Time::fixedDeltaTime;
    time_.setFixedTime(fixedClock);
    scenes_->fixedUpdate();
    runPhase(FramePhase::FixedStep);
  }
  // That tolerance can leave a tiny negative remainder.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  time_.setFixedTime(frameEnd);

  scenes_->update();
  scheduler_.advance(time_.time());
  tweens_->update(time_.deltaTime(), time_.unscaledDeltaTime());
  scenes_->lateUpdate();
  runPhase(FramePhase::Late);
  runPhase(FramePhase::Render);
  scenes_->endOfFrame();
  input_.endFrame();
}

}  // namespace mb
