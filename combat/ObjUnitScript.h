#pragma once
// A part of a unit (a gun, a head, a turret) that turns smoothly toward the unit's target.
#include <glm/gtc/quaternion.hpp>

#include "platform/object.h"
#include "platform/scene.h"

class CharacterBehaviour;
class EnemyBehaviour;

class ObjUnitScript : public mb::Component {
 public:
  mb::Ref<CharacterBehaviour> scriptCharacter;
  bool FollowActivate = false;
  glm::quat quaternionToGo{1.f, 0.f, 0.f, 0.f};
  mb::Ref<EnemyBehaviour> currentTarget;
  float speedFollow = 0.2f;  // share of the remaining turn made each frame

  void SetTarget(EnemyBehaviour& target);

 protected:
  void Start() override;
  void Update() override;
};
