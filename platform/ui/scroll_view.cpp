#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui.h"

namespace mb {

namespace {

// How far the content must move along one axis to stay within the view: aligned to the
// start when it is smaller, never showing a gap at either end when it is larger.
float correction(float viewMin, float viewMax, float contentMin, float contentMax) {
  if (contentMax - contentMin <= viewMax - viewMin) return viewMin - contentMin;
  if (contentMin > viewMin) return viewMin - contentMin;
  if (contentMax < viewMax) return viewMax - contentMax;
  return 0.f;
}

}  // namespace

glm::vec2 ScrollView::moveContent(glm::vec2 delta) {
  RectTransform* c = content.get();
  const RectTransform* view = gameObject().getComponent<RectTransform>();
  if (!c || !view) return delta;
  if (!horizontal) delta.x = 0.f;
  if (!vertical) delta.y = 0.f;
  const UiRect v = view->screenRect();
  UiRect moved = c->screenRect();
  moved.min += delta;
  moved.max += delta;
  glm::vec2 applied = delta;
  if (horizontal) applied.x += correction(v.min.x, v.max.x, moved.min.x, moved.max.x);
  if (vertical) applied.y += correction(v.min.y, v.max.y, moved.min.y, moved.max.y);
  const float s = c->canvasScale();
  c->setPosition(c->anchoredPosition() + glm::vec2(applied.x, -applied.y) / s);
  // Keep the rect current for further events before the next layout.
  c->screenRect_.min += applied;
  c->screenRect_.max += applied;
  return delta - applied;
}

glm::vec2 ScrollView::normalizedPosition() const {
  const RectTransform* c = content.get();
  const RectTransform* view = gameObject().getComponent<RectTransform>();
  if (!c || !view) return glm::vec2(0.f);
  const UiRect v = view->screenRect(), r = c->screenRect();
  glm::vec2 out(0.f);
  const glm::vec2 room = r.size() - v.size();
  for (int axis = 0; axis < 2; ++axis)
    if (room[axis] > 0.f) out[axis] = std::clamp((v.min[axis] - r.min[axis]) / room[axis], 0.f, 1.f);
  return out;
}

void ScrollView::setNormalizedPosition(glm::vec2 p) {
  const RectTransform* c = content.get();
  const RectTransform* view = gameObject().getComponent<RectTransform>();
  if (!c || !view) return;
  const UiRect v = view->screenRect(), r = c->screenRect();
  const glm::vec2 room = glm::max(r.size() - v.size(), glm::vec2(0.f));
  const glm::vec2 target = v.min - glm::clamp(p, 0.f, 1.f) * room;
  moveContent(target - r.min);
  stopMovement();
}

void ScrollView::dragBegan(const UiPointer& p) {
  dragging_ = true;
  velocity_ = glm::vec2(0.f);
  movedThisFrame_ = glm::vec2(0.f);
  // The way to the threshold counts too: the content stays under the finger.
  lastPointer_ = p.pressPosition;
}

void ScrollView::dragged(const UiPointer& p) {
  const glm::vec2 delta = p.position - lastPointer_;
  lastPointer_ = p.position;
  movedThisFrame_ += delta - moveContent(delta);
}

void ScrollView::dragEnded(const UiPointer& p) {
  dragged(p);
  dragging_ = false;
  if (!inertia) velocity_ = glm::vec2(0.f);
}

void ScrollView::Update() {
  const float dt = engine().time().unscaledDeltaTime();
  if (dt <= 0.f) return;
  if (dragging_) {
    // Follows the finger's recent speed, smoothed over a few frames.
    velocity_ = glm::mix(velocity_, movedThisFrame_ / dt, std::min(1.f, dt * 10.f));
    movedThisFrame_ = glm::vec2(0.f);
    return;
  }
  if (!inertia || glm::length(velocity_) < 1.f) {
    velocity_ = glm::vec2(0.f);
    return;
  }
  const glm::vec2 blocked = moveContent(velocity_ * dt);
  for (int axis = 0; axis < 2; ++axis)
    if (std::abs(blocked[axis]) > 1e-4f) velocity_[axis] = 0.f;
  velocity_ *= std::pow(decelerationRate, dt);
}

}  // namespace mb
