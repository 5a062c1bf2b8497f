#pragma once
// The projectile templates of the army's kinds: the grenadier's grenade, the bazooka's
// rocket, the tank's shells, the sniper's tracer and the drones' bolts.
#include "combat/ProjectileScript.h"
#include "field/UnitKinds.h"

namespace ArmyProjectiles {

ProjectileLook Grenade();
ProjectileLook Rocket();
ProjectileLook Shell();
ProjectileLook Tracer();
ProjectileLook DroneBolt();

// The template a kind fires, or an empty one for a kind whose shots land at once.
ProjectileTemplate For(UnitEnum kind);

}  // namespace ArmyProjectiles
