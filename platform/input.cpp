/*
 * Turns fed key and pointer events into per-frame state. Key calls change the sets at once, while
 * pointer calls queue events until dispatchPointer() sends them to the interface or the game view
 * handlers. endFrame() then clears the one-frame flags, so it must run after the frame's code has
 * read them.
 */
#include "platform/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace mb {

std::string Input::normalise(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
  // hence the unsigned cast.
  for (char ch : name) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  return out;
}

bool Input::getKey(std::string_view name) const { return keysHeld_.count(normalise(name)) > 0; }
bool Input::getKeyDown(std::string_view name) const { return keysDown_.count(normalise(name)) > 0; }
bool Input::getKeyUp(std::string_view name) const { return keysUp_.count(normalise(name)) > 0; }

void Input::keyPressed(std::string_view name) {
  std::string key = normalise(name);
  // Only a key that was not yet held counts as newly down, so repeated press events do not set it
  // again.
  if (keysHeld_.insert(key).second) keysDown_.insert(key);
}

void Input::keyReleased(std::string_view name) {
  std::string key = normalise(name);
  if (keysHeld_.erase(key) > 0) keysUp_.insert(key);
}

void Input::keyTapped(std::string_view name) {
  keyPressed(name);
  releaseAtEnd_.insert(normalise(name));
}

void Input::focusChanged(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  if (focused) return;
  // keyReleased() erases from keysHeld_, so the loop needs a copy.
  const std::set<std::string, std::less<>> held = keysHeld_;
  for (const std::string& key : held) keyReleased(key);
  pointerUp(position_);
}

void Input::pointerDown(glm::vec2 position) {
  if (held_) pointerUp(position_);  // a second press without a release ends the first
  held_ = true;
  queued_.push_back({PointerEvent::Phase::Down, position});
}

void Input::pointerMoved(glm::vec2 position) {
  if (!held_) return;
  queued_.push_back({PointerEvent::Phase::Drag, position});
}

void Input::pointerUp(glm::vec2 position) {
  if (!held_) return;
  held_ = false;
  queued_.push_back({PointerEvent::Phase::Up, position});
}

PointerData Input::pointerData(glm::vec2 screenPosition) const {
  PointerData d;
  d.screenPosition = screenPosition;
  if (rays_) {
    d.worldRay = rays_(screenPosition);
  } else {
    d.worldRay.origin = {screenPosition.x, 100.f, screenPosition.y};
    d.worldRay.direction = {0.f, -1.f, 0.f};
  }
  const Ray& r = d.worldRay;
  d.worldPosition = r.origin;
  // A ray almost level with the ground has no usable hit and keeps its origin. Otherwise, origin
  // height 10 and direction y -0.5 give t = 20; a negative t means the ground lies behind.
  if (std::abs(r.direction.y) > 1e-6f) {
    const float t = -r.origin.y / r.direction.y;
    if (t >= 0.f) d.worldPosition = r.at(t);
  }
  return d;
}

void Input::addGameViewHandler(const Object& owner, GameViewPointerHandler& handler) {
  // The handler is kept as a plain pointer and guarded by the owner's lifeline, so it must live as
  // long as the owner or be removed first.
  listeners_.push_back({owner.lifeline(), &handler});
}

void Input::removeGameViewHandler(const GameViewPointerHandler& handler) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.handler == &handler; });
}

void Input::toGameView(const PointerEvent& e) {
  std::erase_if(listeners_, [](const Listener& l) { return !l.life || !l.life->alive; });
  const PointerData data = pointerData(e.position);
  // Copy: a handler may add or remove handlers.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& l : listeners) {
    // Checked again because a handler called earlier in this loop may have destroyed this one's
    // owner.
    if (!l.life->alive) continue;
    switch (e.phase) {
      case PointerEvent::Phase::Down:
        l.handler->OnPointerDown(data);
        break;
      case PointerEvent::Phase::Drag:
        l.handler->OnDrag(data);
        break;
      case PointerEvent::Phase::Up:
        l.handler->OnPointerUp(data);
        break;
    }
  }
}

void Input::dispatchPointer() {
  // After the swap, events fed by a handler land in queued_ and wait for the next dispatch,
  // leaving the vector being walked untouched.
  frameEvents_.swap(queued_);
  queued_.clear();
  for (const PointerEvent& e : frameEvents_) {
    position_ = e.position;
    if (e.phase == PointerEvent::Phase::Down) {
      downThisFrame_ = true;
      gestureOpen_ = true;
      gestureToInterface_ = interface_ && interface_(e);
      if (!gestureToInterface_) toGameView(e);
      continue;
    }
    // Drags and releases without a dispatched press are dropped from routing, though they still
    // move position_.
    if (!gestureOpen_) continue;
    if (e.phase == PointerEvent::Phase::Up) {
      upThisFrame_ = true;
      gestureOpen_ = false;
    }
    if (gestureToInterface_) {
      if (interface_) interface_(e);
    } else {
      toGameView(e);
    }
  }
}

void Input::endFrame() {
  keysDown_.clear();
  keysUp_.clear();
  // Runs after keysUp_ is cleared, so a tapped key reads as down this frame and as up during the
  // next.
  for (const std::string& key : releaseAtEnd_) keyReleased(key);
  releaseAtEnd_.clear();
  downThisFrame_ = upThisFrame_ = false;
}

}  // namespace mb
