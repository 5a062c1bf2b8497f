#pragma once
// On the spy's animated model: the throwing animation's release event makes the spy throw
// its bag.
#include <string_view>

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/scene.h"

class Unit_Spy;

class AnimThrow_Spy : public mb::Component, public mb::AnimationEventListener {
 public:
  mb::Ref<Unit_Spy> spyScript;

  void ThrowTurrel();
  void OnAnimationEvent(std::string_view name) override;

 protected:
  bool takesFrameCalls() const override { return false; }
};
