/*
 * Shakes an object by adding a random x and y step to its position on each update. The update that
 * uses up the duration restores the position saved at the start.
 */
#include "enemies/ShakeCamera.h"

#include "platform/engine.h"

void ShakeCamera::ShakeCam(float duration, float magnitude) {
  // A running shake has already displaced the object, so it goes back first; otherwise start_
  // would save a shaken position.
  if (shaking()) transform().setPosition(start_);
  start_ = transform().position();
  duration_ = duration;
  magnitude_ = magnitude;
  elapsed_ = 0.f;
}

void ShakeCamera::On(mb::GameObject& camera, float duration, float magnitude) {
  ShakeCamera* shake = camera.getComponent<ShakeCamera>();
  if (!shake) shake = camera.addComponent<ShakeCamera>();
  shake->ShakeCam(duration, magnitude);
}

void ShakeCamera::Update() {
  if (!shaking()) return;
  mb::Random& random = engine().random();
  glm::vec3 p = transform().position();
  p.x += random.range(-magnitude_, magnitude_);
  p.y += random.range(-magnitude_, magnitude_);
  p.z = start_.z;
  elapsed_ += engine().time().deltaTime();
  transform().setPosition(elapsed_ < duration_ ? p : start_);
}
