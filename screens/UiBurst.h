#pragma once
// A burst of little sparks flying out of an interface element and fading: the interface's
// answer to a particle effect, for a purchase or a level gained.
#include <string>

#include <glm/glm.hpp>

#include "platform/scene.h"

class UiBurst : public mb::Component {
 public:
  std::string sprite = "star";
  glm::vec4 color{1.f, 0.84f, 0.25f, 1.f};
  int count = 10;
  float size = 44.f;      // each spark's side, interface units
  float distance = 170.f; // how far the sparks fly
  float duration = 0.6f;

  void Play();
  // Sparks still in flight (for tests and the frame's budget).
  int Alive() const;

 private:
  int played_ = 0;
};
