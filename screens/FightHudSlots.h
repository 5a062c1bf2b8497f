#pragma once
// Places the fight display keeps for readouts that other parts of the game build and own:
// the base's life (the game controller's set-up) and the hero's magazine (the hero's
// set-up). Each slot is an empty interface rect laid out with the rest of the fight
// display, inside the safe area and clear of the field; its owner fills it.
#include "platform/object.h"
#include "platform/scene.h"

class FightHudSlots : public mb::Component {
 public:
  // Outside the panels, so the count stays readable over the result screens.
  mb::Ref<mb::GameObject> life;
  // On the fight display, so it goes with it.
  mb::Ref<mb::GameObject> heroMagazine;
};
