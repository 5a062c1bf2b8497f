/*
 * Evaluates a cubic curve by its Bernstein weights and samples it at even steps of t when built.
 */
#include "combat/Bezier.h"

#include <algorithm>

Bezier::Bezier(glm::vec3 _pos1, glm::vec3 _pos2, glm::vec3 _pos3, glm::vec3 _pos4, int countPoints)
    : pos1(_pos1), pos2(_pos2), pos3(_pos3), pos4(_pos4) {
  // One point would divide by zero below; 5 points give t = 0, 0.25, 0.5, 0.75 and 1.
  if (countPoints < 2) countPoints = 2;
  listPoints.reserve(static_cast<size_t>(countPoints));
  for (int i = 0; i < countPoints; ++i)
    listPoints.push_back(BezierPosition(static_cast<float>(i) / static_cast<float>(countPoints - 1)));
}

glm::vec3 Bezier::BezierPosition(float t) const {
  t = std::clamp(t, 0.f, 1.f);
  const float a = 1.f - t;
  return a * a * a * pos1 + 3.f * a * a * t * pos2 + 3.f * a * t * t * pos3 + t * t * t * pos4;
}
