#include "combat/AnimThrow_Spy.h"

#include "combat/Unit_Spy.h"

void AnimThrow_Spy::ThrowTurrel() {
  if (Unit_Spy* spy = spyScript.get()) spy->ThrowBox();
}

void AnimThrow_Spy::OnAnimationEvent(std::string_view name) {
  // The soldier rig's throw names the moment the hand lets go "Release".
  if (name == "Release") ThrowTurrel();
}
