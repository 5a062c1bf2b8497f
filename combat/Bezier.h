#pragma once
// A cubic curve through a start, two control points and an end: the arc of a throw.
#include <vector>

#include <glm/glm.hpp>

class Bezier {
 public:
  glm::vec3 pos1{0.f}, pos2{0.f}, pos3{0.f}, pos4{0.f};
  std::vector<glm::vec3> listPoints;  // countPoints points at even steps of t, ends included

  Bezier() = default;
  Bezier(glm::vec3 _pos1, glm::vec3 _pos2, glm::vec3 _pos3, glm::vec3 _pos4, int countPoints);
  // t in 0..1 (clamped).
  glm::vec3 BezierPosition(float t) const;
};
