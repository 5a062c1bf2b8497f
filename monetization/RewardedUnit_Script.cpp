#include "monetization/RewardedUnit_Script.h"

void RewardedUnit_Script::InitUnit(const UnitTemplate& unit) {
  gameObject().setActive(true);
  unitToSpawn = unit;
  if (mb::Text* name = nameText.get()) name->setText(unit.record.nameUnit);
  for (size_t i = 0; i < starts.size(); ++i)
    if (mb::GameObject* star = starts[i].get()) star->setActive(static_cast<int>(i) < unit.record.lvlStars);
}
