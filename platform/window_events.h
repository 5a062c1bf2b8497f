#pragma once
// What a window's events mean to the game, apart from the window system: key names as
// Input knows them, the one finger (left mouse button, or the first touch until it lifts),
// positions in drawable pixels, F11 and Alt+Enter for fullscreen, the window's focus.
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace mb {

class Input;

struct WindowEvent {
  enum class Kind {
    Quit,
    KeyDown,
    KeyUp,
    MouseDown,
    MouseMove,
    MouseUp,
    TouchDown,
    TouchMove,
    TouchUp,
    FocusLost,    // another window took the keyboard, or this one was minimised
    FocusGained,
    Other
  };
  Kind kind = Kind::Other;
  std::string key;          // keys: the system's name for it ("Escape", "F11", "Left Shift")
  bool repeat = false;      // keys: held down and repeating
  int button = 1;           // mouse: 1 is the left button
  bool fromTouch = false;   // mouse: made up by the system from a touch
  int64_t finger = 0;       // touches
  glm::vec2 position{0.f};  // mouse: window units; touch: 0 .. 1 across the window
};

class WindowEventRouter {
 public:
  struct Effect {
    bool quit = false;
    bool toggleFullscreen = false;
  };
  // Feeds `e` to `input`; `windowSize` is in window units, `drawableSize` in pixels (more on HiDPI).
  Effect route(const WindowEvent& e, Input& input, glm::vec2 windowSize, glm::vec2 drawableSize);
  static std::string keyName(const std::string& systemName);

 private:
  std::optional<int64_t> finger_;
};

}  // namespace mb
