#pragma once
// Keeps an object at a fixed offset from a target, axis by axis, optionally one-way (a
// coordinate that may only grow) and smoothed.
#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"

class FollowGameObject : public mb::Component {
 public:
  glm::vec3 offset{0.f};
  bool Follow_Local = false;
  mb::Ref<mb::Transform> Target;
  bool X = true, Y = true, Z = true;
  bool OneWay_X = false, OneWay_Y = false, OneWay_Z = false;
  bool FollowRotation = false;
  bool Follow = true;
  bool SmoothMove = false;
  glm::vec3 camTarget{0.f};
  float SmoothFollowMaxSpeed = 10.f;  // world units per second
  bool LimitX = false;
  float LimitXFactor = 0.6f;

  void SetTarget(mb::Transform& target);
  // Takes the offset from where the object stands now.
  void StartFollow();
  void StopFollow() { Follow = false; }

 protected:
  void Awake() override;
  void LateUpdate() override;
};
