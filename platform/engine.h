#pragma once
// The running engine: owns time, scheduler, scenes, tweens, input and the generator, and
// runs one frame in the order every build shares (window and headless alike):
//
//   input phase ─▶ pointer dispatch (interface first) ─▶ Start ─▶ fixed steps (50 Hz of game time) ─▶ Update
//   ─▶ delayed / repeating calls ─▶ tweens ─▶ LateUpdate ─▶ late phase ─▶ render phase
//   ─▶ end of frame (deferred destruction, pending scene load)
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/storage.h"
#include "platform/time.h"

namespace mb {

class TweenManager;

enum class FramePhase {
  Input,      // before anything else: the window's events, the script's presses
  FixedStep,  // after the components' FixedUpdate in every fixed step (physics)
  Late,       // after LateUpdate (animation, the chest-bone pass)
  Render,     // last before the end of frame
};

struct EngineConfig {
  uint32_t seed = 0x5eedu;
  // The game's data folder (preference store, small files). Empty: an in-memory store
  // and no files, for tests that need neither.
  std::filesystem::path dataDir;
};

class Engine {
 public:
  explicit Engine(const EngineConfig& config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running now (the most recently created one still alive).
  static Engine& get();
  static bool exists();

  Time& time() { return time_; }
  WallClock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return *scenes_; }
  TweenManager& tweens() { return *tweens_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Random& random() { return random_; }
  // The preference store (also reachable through the static PlayerPrefs) and data files.
  PrefStore& prefs() { return *prefs_; }
  DataFiles& files() { return files_; }

  // Runs one whole frame that lasted `unscaledDt` seconds of real time.
  void frame(float unscaledDt);
  void addPhase(FramePhase phase, std::function<void()> step);

 private:
  void runPhase(FramePhase phase);

  Time time_;
  WallClock clock_;
  Scheduler scheduler_;
  Input input_;
  Screen screen_;
  Random random_;
  std::unique_ptr<PrefStore> prefs_;
  DataFiles files_;
  PrefStore* previousPrefs_ = nullptr;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<SceneManager> scenes_;  // last member: objects die before the rest
  std::vector<std::pair<FramePhase, std::function<void()>>> phases_;
  double fixedAccumulator_ = 0.0;
  Engine* previous_ = nullptr;
};

}  // namespace mb
