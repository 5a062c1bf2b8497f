#include "screens/UIWorldToCam.h"

void UIWorldToCam::Start() { mainCamera = mb::Camera::main(); }

// After Update, so a camera moved by this frame's tweens is followed the same frame.
void UIWorldToCam::LateUpdate() {
  mb::Camera* cam = mainCamera.get();
  if (!cam) return;
  transform().setRotation(cam->transform().rotation());
}
