#pragma once
// The aiming rig of one soldier model: after its animator has posed the body, the chest
// turns about the vertical axis so the gun points at the target.
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/scene.h"

class CharacterBehaviour;

class IkUnit : public mb::Component, public mb::AnimatorIkListener {
 public:
  mb::Ref<CharacterBehaviour> characterBehaviour;
  mb::Ref<mb::Transform> target;
  bool IKActivate = false;

  void Init(CharacterBehaviour& owner) { characterBehaviour = &owner; }
  void SetTarget(mb::Transform& t) { target = &t; }
  void OnAnimatorIK(mb::Animator& animator) override;
};
