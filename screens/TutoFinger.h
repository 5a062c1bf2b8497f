#pragma once
// A tutorial's pointing finger: bobs towards what it points at while it is shown.
#include <glm/glm.hpp>

#include "platform/scene.h"
#include "platform/tween.h"

class TutoFinger : public mb::Component {
 public:
  float distance = 24.f;        // canvas units towards the target
  glm::vec2 towards{0.f, 1.f};  // the way the finger points, a unit vector (canvas y up)
  float period = 0.45f;         // seconds one way

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool restKept_ = false;
  glm::vec3 rest_{0.f};
  mb::TweenHandle bob_;
};
