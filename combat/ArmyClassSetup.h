#pragma once
// What the army's specialised classes take from their kind's template when a unit is built:
// the projectile they fire or throw, the muzzles their model needs, a sniper's piercing shot,
// a drone operator's drones.
#include "platform/scene.h"

class Unit;
struct UnitData;

void SetUpArmyClass(mb::SceneManager& scenes, Unit& unit, const UnitData& data);
