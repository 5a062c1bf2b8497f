#pragma once
// Keys by name, and the one finger: the left mouse button and a touch are the same pointer.
// The window layer and the script runner feed events; the engine dispatches the pointer once
// per frame: the interface takes it first, and what it leaves goes to the game view.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"

namespace mb {

struct PointerEvent {
  enum class Phase { Down, Drag, Up };
  Phase phase = Phase::Down;
  glm::vec2 position{0.f};  // screen pixels, origin top-left
};

struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

// A pointer event as the game view sees it.
struct PointerData {
  glm::vec2 screenPosition{0.f};
  Ray worldRay;               // from the camera in use through the point
  glm::vec3 worldPosition{0.f};  // where that ray meets the ground (y = 0), else its origin
};

// Implemented by whatever takes the pointer on the field (registered with Input).
class GameViewPointerHandler {
 public:
  virtual ~GameViewPointerHandler() = default;
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
};

class Input {
 public:
  // --- keys
  bool getKey(std::string_view name) const;
  bool getKeyDown(std::string_view name) const;
  bool getKeyUp(std::string_view name) const;
  void keyPressed(std::string_view name);
  void keyReleased(std::string_view name);
  // A press and release within one frame (scripts, synthetic taps).
  void keyTapped(std::string_view name);
  static std::string normalise(std::string_view name);

  // --- focus: whether the game's window has the keyboard (minimised counts as not). Losing it
  // lets go of every held key and ends a held pointer where it is: their releases go to
  // whatever took the focus. Headless runs keep it unless a script takes it away.
  void focusChanged(bool focused);
  bool focused() const { return focused_; }

  // --- the pointer, fed in screen pixels
  void pointerDown(glm::vec2 position);
  void pointerMoved(glm::vec2 position);  // only counts while the pointer is down
  void pointerUp(glm::vec2 position);

  bool pointerHeld() const { return held_; }
  glm::vec2 pointerPosition() const { return position_; }
  // Button 0 is the finger; other buttons never report.
  bool getMouseButton(int button) const { return button == 0 && held_; }
  bool getMouseButtonDown(int button) const { return button == 0 && downThisFrame_; }
  bool getMouseButtonUp(int button) const { return button == 0 && upThisFrame_; }
  // This frame's events, in order (after dispatch).
  const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }

  // --- routing
  // The interface sees every event first and returns true when it takes the gesture;
  // a gesture whose press it took stays with it until release.
  using InterfaceHandler = std::function<bool(const PointerEvent&)>;
  void setInterfaceHandler(InterfaceHandler handler) { interface_ = std::move(handler); }
  // The camera's ray under a screen point (no provider: a ray straight down from the point).
  using RayProvider = std::function<Ray(glm::vec2)>;
  void setRayProvider(RayProvider provider) { rays_ = std::move(provider); }
  PointerData pointerData(glm::vec2 screenPosition) const;
  // Handlers are dropped on their own once `owner` is destroyed.
  void addGameViewHandler(const Object& owner, GameViewPointerHandler& handler);
  void removeGameViewHandler(const GameViewPointerHandler& handler);

  // The engine's calls: dispatch queued pointer events at the start of the frame; clear the
  // per-frame state at its end.
  void dispatchPointer();
  void endFrame();

 private:
  struct Listener {
    std::shared_ptr<const Lifeline> life;
    GameViewPointerHandler* handler;
  };
  void toGameView(const PointerEvent& e);

  std::set<std::string, std::less<>> keysHeld_, keysDown_, keysUp_, releaseAtEnd_;
  bool focused_ = true;

  std::vector<PointerEvent> queued_, frameEvents_;
  bool held_ = false;            // as fed (the newest event)
  bool downThisFrame_ = false, upThisFrame_ = false;
  glm::vec2 position_{0.f};
  bool gestureToInterface_ = false;
  bool gestureOpen_ = false;
  InterfaceHandler interface_;
  RayProvider rays_;
  std::vector<Listener> listeners_;
};

}  // namespace mb
