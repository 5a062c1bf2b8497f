#include "platform/ui.h"
#include "platform/ui/groups.h"

namespace mb {

bool Button::effectivelyInteractable() const {
  return interactable && isActiveAndEnabled() && ui_detail::groupsAllowInteraction(gameObject());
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
  pressed_ = effectivelyInteractable();
  over_ = pressed_ && over(p.position);
}

void Button::pointerMoved(const UiPointer& p) {
  if (pressed_) over_ = over(p.position);
}

void Button::pointerReleased(const UiPointer& p) {
  const bool wasPressed = pressed_;
  pressed_ = over_ = false;
  // Released elsewhere: no click.
  if (wasPressed && over(p.position)) click();
}

}  // namespace mb
