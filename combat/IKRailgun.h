#pragma once
// The ray gunner's aiming: after the animator has posed the body, the chest turns toward the
// aimed point, easing there over `speedRotate` seconds from wherever it was.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"

class Unit;

class IKRailgun : public mb::Component, public mb::AnimatorIkListener {
 public:
  mb::Ref<mb::Animator> anim;
  mb::Ref<Unit> scriptCharacter;
  bool IKActivate = false;
  float progress = 0.f;  // 0..1 of the turn from quaternionStart to quaternionToGo
  glm::quat quaternionStart{1.f, 0.f, 0.f, 0.f};
  glm::quat quaternionToGo{1.f, 0.f, 0.f, 0.f};
  glm::vec3 currentTarget{0.f};
  mb::TweenHandle progresssTween;
  float speedRotate = 0.1f;  // seconds of a turn

  void Init(Unit& scriptParent);
  void SetTarget(glm::vec3 point);
  void OnAnimatorIK(mb::Animator& animator) override;

 protected:
  bool takesFrameCalls() const override { return false; }
};
