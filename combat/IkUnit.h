#pragma once
// The aiming rig of one soldier model: after its animator has posed the body, the chest
// turns from where it was toward the target over `speedRotation` seconds.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"

class CharacterBehaviour;
class EnemyBehaviour;

class IkUnit : public mb::Component, public mb::AnimatorIkListener {
 public:
  mb::Ref<mb::Animator> anim;
  mb::Ref<CharacterBehaviour> scriptCharacter;
  bool IKActivate = false;
  float progress = 0.f;                           // 0..1 along the running turn
  float speedRotation = 0.1f;                     // seconds of a turn
  glm::quat quaternionStart{1.f, 0.f, 0.f, 0.f};  // the chest's local rotation when the turn began
  glm::quat quaternionToGo{1.f, 0.f, 0.f, 0.f};   // its local rotation facing the target
  mb::Ref<EnemyBehaviour> currentTarget;
  mb::TweenHandle progresssTween;

  void Init(CharacterBehaviour& scriptParent);
  void SetTarget(EnemyBehaviour& target);
  void OnAnimatorIK(mb::Animator& animator) override;
};
