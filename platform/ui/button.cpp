/*
 * Turns pointer events into button clicks and tracks the pressed and disabled looks. A press
 * counts only if the button and its groups allow it; sliding off keeps the press but clears over_,
 * and releasing over the button clicks. Changes of look go through layoutChanged, because the
 * layout pass works out the tint and scale.
 */
#include "platform/ui.h"
#include "platform/ui/groups.h"

namespace mb {

void Button::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  layoutChanged();
}

void Button::setPressedLook(glm::vec4 tint, float scale) {
  pressedTint_ = tint;
  pressedScale_ = scale;
  layoutChanged();
}

void Button::setDisabledTint(glm::vec4 tint) {
  disabledTint_ = tint;
  layoutChanged();
}

void Button::setPressed(bool pressed, bool over) {
  const bool looked = showsPressed();
  pressed_ = pressed;
  over_ = over;
  if (showsPressed() != looked) layoutChanged();  // it draws darker and smaller while held
}

bool Button::effectivelyInteractable() const {
  return interactable_ && isActiveAndEnabled() && ui_detail::groupsAllowInteraction(gameObject());
}

bool Button::click() {
  if (!effectivelyInteractable()) return false;
  onClick.invoke();
  return true;
}

bool Button::over(glm::vec2 p) const {
  const RectTransform* rt = gameObject().getComponent<RectTransform>();
  return rt && rt->screenRect().contains(p);
}

void Button::pointerPressed(const UiPointer& p) {
  const bool pressed = effectivelyInteractable();
  setPressed(pressed, pressed && over(p.position));
}

void Button::pointerMoved(const UiPointer& p) {
  if (pressed_) setPressed(true, over(p.position));
}

void Button::pointerReleased(const UiPointer& p) {
  // Read before setPressed clears it. click then asks again whether the button is interactable,
  // which can change during the hold.
  const bool wasPressed = pressed_;
  setPressed(false, false);
  // Released elsewhere: no click.
  if (wasPressed && over(p.position)) click();
}

}  // namespace mb
