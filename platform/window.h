#pragma once
// The game's window and its OpenGL context. It feeds the engine: the drawable size in
// pixels to the Screen, keys and the one finger (left mouse button or a touch) to Input.
// Offscreen, it renders with no window and no display at all.
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace mb {

class Engine;

struct WindowConfig {
  glm::ivec2 size{540, 960};  // in window units; the drawable may have more pixels (HiDPI)
  bool fullscreen = false;
  bool offscreen = false;
  bool vsync = true;
  std::string title = "Merge Bastion";
  std::filesystem::path icon;  // a PNG for the title bar and the task bar (empty: the system's)
};

class Window {
 public:
  // Opens the window with an OpenGL 3.3 core context made current. On failure: null, one
  // log line, and the reason in `error`.
  static std::unique_ptr<Window> create(const WindowConfig& config, std::string& error);
  virtual ~Window() = default;

  virtual glm::ivec2 drawableSize() const = 0;
  virtual bool offscreen() const = 0;
  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;

  // Takes every waiting event: quit, resizes (to the screen size), keys (F11 also toggles
  // fullscreen) and the pointer in drawable pixels.
  virtual void pollEvents(Engine& engine) = 0;
  // The player closed the window (or the system asked the game to quit).
  virtual bool quitRequested() const = 0;
  // Shows the frame just drawn.
  virtual void present() = 0;
};

}  // namespace mb
