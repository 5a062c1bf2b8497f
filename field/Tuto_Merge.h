#pragma once
// The merge tutorial's finger: slides from one unit onto its twin, over and over.
#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"

class Tuto_Merge : public mb::Component {
 public:
  mb::Ref<mb::Transform> finger;

  // Tweens the finger from its local position to local x = -2 over 1 s, restarting for ever.
  void StartTutoMerge();

 private:
  bool startKept_ = false;
  glm::vec3 start_{0.f};  // where every slide begins
};
