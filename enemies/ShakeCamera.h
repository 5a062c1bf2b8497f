#pragma once
// The camera shake of a heavy blow (the base falling, the nuke landing): for `duration`
// seconds the camera wanders by a random walk in x and y, then returns exactly to where it
// started.
#include "platform/scene.h"

class ShakeCamera : public mb::Component {
 public:
  // Starts a shake of the object this sits on; a shake already running ends first, back at
  // its start, so shakes never drift the camera.
  void ShakeCam(float duration, float magnitude);
  bool shaking() const { return elapsed_ < duration_; }

  // The shake on `camera`'s object, adding the component there if needed.
  static void On(mb::GameObject& camera, float duration, float magnitude);

 protected:
  void Update() override;

 private:
  glm::vec3 start_{0.f};
  float duration_ = 0.f;
  float magnitude_ = 0.f;
  float elapsed_ = 0.f;
};
