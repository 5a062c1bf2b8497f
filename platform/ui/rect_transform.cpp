#include <cmath>

#include "platform/engine.h"
#include "platform/ui.h"

namespace mb {

float canvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  const float byWidth = std::log2(screen.x / reference.x);
  const float byHeight = std::log2(screen.y / reference.y);
  const float m = std::clamp(match, 0.f, 1.f);
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

void Canvas::Awake() { CanvasSystem::of(engine()).canvases_.emplace_back(this); }

RectTransform& RectTransform::anchorAt(glm::vec2 point) {
  anchorMin = anchorMax = pivot = point;
  return *this;
}

RectTransform& RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin = min;
  anchorMax = max;
  return *this;
}

RectTransform& RectTransform::setPivot(glm::vec2 p) {
  pivot = p;
  return *this;
}

RectTransform& RectTransform::stretch(float left, float top, float right, float bottom) {
  anchorMin = glm::vec2(0.f);
  anchorMax = glm::vec2(1.f);
  sizeDelta = {-(left + right), -(top + bottom)};
  // The pivot lands where the insets put it, whatever the pivot is.
  anchoredPosition = {left + sizeDelta.x * pivot.x, bottom + sizeDelta.y * pivot.y};
  return *this;
}

RectTransform& RectTransform::setSize(glm::vec2 size) {
  sizeDelta = size;
  return *this;
}

RectTransform& RectTransform::setPosition(glm::vec2 position) {
  anchoredPosition = position;
  return *this;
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
