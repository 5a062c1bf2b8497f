#include "screens/UiOverWorldPoint.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

void UiOverWorldPoint::Place() {
  const mb::Transform* t = target.get();
  const mb::Camera* camera = mb::Camera::main();
  mb::RectTransform* rect = gameObject().getComponent<mb::RectTransform>();
  if (!t || !camera || !rect) return;
  const glm::vec3 screen = camera->worldToScreenPoint(t->position() + offset);
  if (screen.z <= 0.f) return;  // behind the camera
  const glm::vec2 canvas = mb::CanvasSystem::of(engine()).canvasFromScreen({screen.x, screen.y});
  // Canvas points run down from the top; anchored positions run up.
  rect->setPosition(glm::vec2(canvas.x, -canvas.y) + canvasOffset);
}
