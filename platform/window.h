#pragma once
// The game's window and its OpenGL context. It feeds the engine: the drawable size in
// pixels to the Screen, keys and the one finger (left mouse button or a touch) to Input.
// Offscreen, it renders with no window and no display at all.
#include <filesystem>
#include <memory>
#include <optional>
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
  // A shown window restores its size, place and fullscreen state from this folder's
  // window.json and keeps them there when they change; `size` and `fullscreen` are the
  // defaults, unless the command line gave them (then they win over what was saved).
  std::optional<std::filesystem::path> geometryFolder;
  bool sizeGiven = false;
  bool fullscreenGiven = false;
};

class Window {
 public:
  // Opens the window with an OpenGL 3.3 core context made current. On failure: null, one
  // log line, and the reason in `error`.
  static std::unique_ptr<Window> create(const WindowConfig& config, std::string& error);
  virtual ~Window() = default;

  virtual glm::ivec2 drawableSize() const = 0;
  // In window units (the size the player set, and that is kept between runs).
  virtual glm::ivec2 windowSize() const = 0;
  // Resizes the window (out of fullscreen: the size it comes back to), within the bounds a
  // saved size is held to.
  virtual void setSize(glm::ivec2 size) = 0;
  virtual bool offscreen() const = 0;
  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;

  // Takes every waiting event: quit, resizes (to the screen size), keys (F11 and Alt+Enter
  // also toggle fullscreen), the focus, and the pointer in drawable pixels.
  virtual void pollEvents(Engine& engine) = 0;
  // The player closed the window (or the system asked the game to quit).
  virtual bool quitRequested() const = 0;
  // Shows the frame just drawn.
  virtual void present() = 0;
  // Writes the geometry file now if the geometry changed since it was last written (the
  // window also does so once a resize or a move has settled, and when it closes).
  virtual void keepGeometry() = 0;
};

}  // namespace mb
