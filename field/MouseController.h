#pragma once
// A cursor image that follows the pointer over a canvas (promotional recordings).
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class MouseController : public mb::Component {
 public:
  mb::Ref<mb::RectTransform> mouse;
  mb::Ref<mb::Canvas> canvas;

 protected:
  void Update() override;
};
