#include "combat/AnimScript_Unit.h"

#include "combat/Unit.h"

void AnimScript_Unit::Action() {
  if (Unit* unit = unitScript.get()) unit->ActionAnimation();
}

void AnimScript_Unit::OnAnimationEvent(std::string_view name) {
  // The soldier rig's throw names its event "Release".
  if (name == "Release" || name == "Action") Action();
}
