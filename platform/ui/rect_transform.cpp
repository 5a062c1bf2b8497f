/*
 * Stores the anchors, pivot, position and size that place interface rectangles, along with group
 * and raycast flags, and builds the objects that carry them. The setters compare before they write
 * and call layoutChanged() only on a real difference, so setting the same values every frame
 * triggers no layout. The RectTransform setters funnel into set(), which changes the five fields
 * together and reports once.
 */
#include <cmath>

#include "platform/engine.h"
#include "platform/ui.h"

namespace mb {

// Blends the two ratios as logarithms, so doubling and halving cancel out: a screen twice as wide
// and half as high gives 1 and -1, which at match 0.5 is 0 and so a scale of 1. Sizes of zero or
// less return 1 before they can reach the division.
float canvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  const float byWidth = std::log2(screen.x / reference.x);
  const float byHeight = std::log2(screen.y / reference.y);
  const float m = std::clamp(match, 0.f, 1.f);
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

void Canvas::Awake() {
  CanvasSystem& system = CanvasSystem::of(engine());
  system.canvases_.emplace_back();
  system.canvases_.back().canvas.reset(this);
  layoutDirty_ = true;
}

RectTransform& RectTransform::set(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 p, glm::vec2 position,
                                  glm::vec2 size) {
  if (aMin == anchorMin_ && aMax == anchorMax_ && p == pivot_ && position == anchoredPosition_ &&
      size == sizeDelta_)
    return *this;
  anchorMin_ = aMin;
  anchorMax_ = aMax;
  pivot_ = p;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  layoutChanged();
  return *this;
}

// The pivot moves to the same point as both anchors, while the position and size are kept.
RectTransform& RectTransform::anchorAt(glm::vec2 point) {
  return set(point, point, point, anchoredPosition_, sizeDelta_);
}

RectTransform& RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  return set(min, max, pivot_, anchoredPosition_, sizeDelta_);
}

RectTransform& RectTransform::setPivot(glm::vec2 p) {
  return set(anchorMin_, anchorMax_, p, anchoredPosition_, sizeDelta_);
}

// With full anchors the size is relative to the parent, so insets make it negative. Left 10 and
// right 20 with pivot 0.5 give size -30 and position 10 - 15 = -5; in a parent 100 wide that spans
// 10 to 80. Vertical positions count up from the bottom.
RectTransform& RectTransform::stretch(float left, float top, float right, float bottom) {
  const glm::vec2 size{-(left + right), -(top + bottom)};
  // The pivot lands where the insets put it, whatever the pivot is.
  const glm::vec2 position{left + size.x * pivot_.x, bottom + size.y * pivot_.y};
  return set(glm::vec2(0.f), glm::vec2(1.f), pivot_, position, size);
}

RectTransform& RectTransform::setSize(glm::vec2 size) {
  return set(anchorMin_, anchorMax_, pivot_, anchoredPosition_, size);
}

RectTransform& RectTransform::setPosition(glm::vec2 position) {
  return set(anchorMin_, anchorMax_, pivot_, position, sizeDelta_);
}

void CanvasGroup::setAlpha(float a) {
  if (a == alpha_) return;
  alpha_ = a;
  layoutChanged();
}

void CanvasGroup::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  layoutChanged();
}

void CanvasGroup::setBlocksRaycasts(bool on) {
  if (on == blocksRaycasts_) return;
  blocksRaycasts_ = on;
  layoutChanged();
}

void Graphic::setRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  layoutChanged();
}

namespace ui {

GameObject* createCanvas(SceneManager& scenes, std::string name) {
  GameObject* go = scenes.create(std::move(name));
  go->addComponent<RectTransform>();
  go->addComponent<Canvas>();
  return go;
}

GameObject* create(SceneManager& scenes, std::string name, GameObject* parent) {
  GameObject* go = scenes.create(std::move(name), parent ? &parent->transform() : nullptr);
  go->addComponent<RectTransform>();
  return go;
}

}  // namespace ui

}  // namespace mb
