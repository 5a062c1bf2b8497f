#pragma once
// Keeps a world-space label facing the way the camera looks, so it reads flat on screen.
#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"

class UIWorldToCam : public mb::Component {
 public:
  mb::Ref<mb::Camera> mainCamera;

 protected:
  void Start() override;
  void LateUpdate() override;
};
