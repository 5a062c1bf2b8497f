// Placeholder bodies until this class lands.
#include "combat/Unit.h"

void Unit::ReadyToFight() {}
void Unit::Die() {}
mb::GameObject* BuildUnitModel(mb::SceneManager&, const UnitData&, mb::Transform*) { return nullptr; }
