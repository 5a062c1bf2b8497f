#pragma once
// On a unit's animated model: the animation's event (a grenade leaving the hand) reaches the
// unit's ActionAnimation.
#include <string_view>

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/scene.h"

class Unit;

class AnimScript_Unit : public mb::Component, public mb::AnimationEventListener {
 public:
  mb::Ref<Unit> unitScript;

  void Action();
  void OnAnimationEvent(std::string_view name) override;
};
