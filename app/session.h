#pragma once
// One run of the game: the engine with its data folder, the game's scenes, and the
// state report that scripts and tools read.
#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/service_settings.h"

namespace mb {
class Renderer;
class Window;
struct UiDrawList;
}  // namespace mb

namespace mb::app {

struct SessionConfig {
  std::filesystem::path dataDir;
  uint32_t seed = 0x5eedu;
  bool headless = true;
  // Settings of the publisher's layer, the network and the crash reporter (see README).
  ServiceSettings services;
  bool offscreen = false;           // with openDisplay: render with no window and no display
  bool fullscreen = false;
  glm::ivec2 size{540, 960};        // the window (or, headless, the virtual screen)
  // The command line gave the size or fullscreen: they win over the geometry a shown window
  // kept in window.json.
  bool sizeGiven = false;
  bool fullscreenGiven = false;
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

  // Opens the window (or the offscreen surface) and its renderer; headless sessions never
  // call it. False with the reason when there is no window; a GPU that cannot run the
  // renderer leaves the session running, drawing nothing (logged).
  bool openDisplay(std::string& error);
  // Loads the first scene; call once before the first frame.
  void start();
  void frame(float unscaledDt);
  // The player closed the window, or the game asked the process to end.
  bool quitRequested() const;
  // The run is over: every live component hears OnApplicationQuit, once (the destructor
  // calls it too, for runs that end without saying so).
  void quit();

  // Writes the last rendered frame as a PNG; false with the reason (headless: always).
  bool screenshot(const std::filesystem::path& file, std::string& error);
  Renderer& renderer() { return *renderer_; }
  Window* window() { return window_.get(); }

  // What the player would see, as one JSON object (see docs/scripting.md), with what the
  // last frame cost to render.
  nlohmann::json state();

  // Canvas coordinates (1080 x 1920, origin top-left) to screen pixels, as the interface
  // lays them out (the canvas spans the screen's width when there is no interface).
  glm::vec2 canvasToScreen(glm::vec2 canvas);

  // Finger actions fed one per frame, just before the frame runs (scripted taps and drags).
  using FrameInput = std::function<void(Input&)>;
  void queueInput(std::vector<FrameInput> perFrame);
  size_t queuedInputFrames() const { return queuedInput_.size(); }

 private:
  // `state`'s "window": the window's size in window units and whether it is fullscreen.
  void addWindowState(nlohmann::json& s) const;

  SessionConfig config_;
  std::deque<FrameInput> queuedInput_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;  // after the window: it goes first, while the context lives
  std::function<const UiDrawList*()> interface_;
  bool rendering_ = false;       // a real renderer draws the frames (never headless)
  double lastFrameCpuMs_ = 0.0;  // the main thread's CPU time for the last frame, update and render
};

}  // namespace mb::app
