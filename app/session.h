#pragma once
// One run of the game: the engine with its data folder, the game's scenes, and the
// state report that scripts and tools read.
#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine.h"

namespace mb::app {

struct SessionConfig {
  std::filesystem::path dataDir;
  uint32_t seed = 0x5eedu;
  bool headless = true;
  // Settings of the publisher's layer and the crash reporter (see README).
  std::string channel = "official";
  std::string crashAppId = "merge-bastion-desktop";
};

class Session {
 public:
  // Headless frames all last exactly this long, so runs replay frame for frame.
  static constexpr float kHeadlessFrameTime = 1.f / 60.f;

  explicit Session(const SessionConfig& config);
  ~Session();

  Engine& engine() { return *engine_; }
  bool headless() const { return config_.headless; }
  const std::filesystem::path& dataDir() const { return config_.dataDir; }
  const SessionConfig& config() const { return config_; }

  // Loads the first scene; call once before the first frame.
  void start();
  void frame(float unscaledDt);

  // What the player would see, as one JSON object (see docs/scripting.md).
  nlohmann::json state();

  // Canvas coordinates (1080 x 1920, origin top-left) to screen pixels. The interface
  // installs the real mapping; until then the canvas spans the screen's width.
  glm::vec2 canvasToScreen(glm::vec2 canvas) const;
  void setCanvasMapping(std::function<glm::vec2(glm::vec2)> mapping) { canvasMapping_ = std::move(mapping); }

  // Finger actions fed one per frame, just before the frame runs (scripted taps and drags).
  using FrameInput = std::function<void(Input&)>;
  void queueInput(std::vector<FrameInput> perFrame);
  size_t queuedInputFrames() const { return queuedInput_.size(); }

 private:
  SessionConfig config_;
  std::function<glm::vec2(glm::vec2)> canvasMapping_;
  std::deque<FrameInput> queuedInput_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace mb::app
