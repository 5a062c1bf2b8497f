#pragma once
// The grenadier: a grenade waits in the hand; a shot starts the throwing animation, and the
// grenade leaves on its arc at the animation's release, toward where the target stood.
#include <glm/glm.hpp>

#include "combat/Unit.h"

class Unit_Thrower : public Unit {
 public:
  mb::Ref<mb::GameObject> currentPropjectile;  // the grenade in hand, if any
  glm::vec3 posTarget{0.f};                    // where the target stood when the throw began

  void Init() override;
  void Shoot() override;
  void ActionAnimation() override;

  void CreateProjectile();
  void ThrowProjectile();

  static constexpr float kShortOfTarget = 3.f;  // world units, on the thrower's side
  static constexpr float kRefillSeconds = 0.2f;
};
