/*
 * Keeps a number within a range and maps it to and from a 0 to 1 position along a track. A pointer
 * passes through follow() to setNormalizedValue() and setValue(), which clamps and notifies;
 * applyVisuals() goes the other way and turns the value into anchors for the fill and handle.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui.h"
#include "platform/ui/groups.h"

namespace mb {

// The range may run backwards, so its ends are ordered before clamping.
float Slider::clampValue(float v) const {
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Slider::setValue(float v) {
  v = clampValue(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.invoke(v);
}

// Works for reversed ranges too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3. Equal ends would
// divide by zero and return 0 instead.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.f;
  return std::clamp((clampValue(value_) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::applyVisuals() {
  const float t = normalizedValue();
  // The setters tell the layout only of real changes.
  if (RectTransform* fill = fillRect.get())
    fill->setAnchors({0.f, fill->anchorMin().y}, {t, fill->anchorMax().y});
  if (RectTransform* handle = handleRect.get())
    handle->setAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
}

void Slider::follow(glm::vec2 screen) {
  if (!interactable || !ui_detail::groupsAllowInteraction(gameObject())) return;
  // The track is the area the handle (or the fill) moves in.
  const RectTransform* track = nullptr;
  for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
    if (!track && part->get() && part->get()->transform().parent())
      track = part->get()->transform().parent()->gameObject().getComponent<RectTransform>();
  if (!track) track = gameObject().getComponent<RectTransform>();
  if (!track || track->screenRect().width() <= 0.f) return;
  const UiRect& r = track->screenRect();
  setNormalizedValue((screen.x - r.min.x) / r.width());
}

}  // namespace mb
