#include "field/MouseController.h"

#include "platform/engine.h"

void MouseController::Update() {
  mb::RectTransform* cursor = mouse.get();
  if (!cursor) return;
  // Canvas units with the origin at the top-left and y down; the cursor hangs from its tip.
  const glm::vec2 at = mb::CanvasSystem::of(engine()).canvasFromScreen(engine().input().pointerPosition());
  cursor->anchorAt({0.f, 1.f});
  cursor->setPosition({at.x, -at.y});
}
