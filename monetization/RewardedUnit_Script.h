#pragma once
// One card of the choose-a-unit reward pop-up: the unit on offer, its name and stars. What
// a press grants comes with the rewarded actions.
#include <vector>

#include "combat/Unit.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class RewardedUnit_Script : public mb::Component {
 public:
  mb::Ref<mb::Text> nameText;
  std::vector<mb::Ref<mb::GameObject>> starts;  // star icons
  UnitTemplate unitToSpawn;

  // Shows the card with `unit` on offer.
  void InitUnit(const UnitTemplate& unit);
};
