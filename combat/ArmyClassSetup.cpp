#include "combat/ArmyClassSetup.h"

#include "combat/ArmyProjectiles.h"
#include "combat/CombatEffects.h"
#include "combat/Unit.h"
#include "combat/Unit_DroneOperator.h"
#include "combat/Unit_Sniper.h"
#include "combat/VehicleRig.h"

namespace {

// Where the grenade sits in the hand, from the pivot of the hand's "weapon" bone (rig units).
constexpr glm::vec3 kGrenadeInHand{0.1f, 0.33f, -0.11f};

mb::Animator* animatorOf(const Unit& unit) { return unit.anim.empty() ? nullptr : unit.anim.front().get(); }

// The tank's muzzles: one at the mouth of each barrel of its gun.
void twinMuzzles(mb::SceneManager& scenes, Unit& unit) {
  mb::Animator* animator = animatorOf(unit);
  mb::Transform* gun = animator ? animator->bone("gun") : nullptr;
  if (!gun) return;
  for (auto& muzzle : unit.pivotShoot)
    if (muzzle) scenes.destroy(&muzzle->gameObject());
  unit.pivotShoot.clear();
  unit.gunFireEffect.clear();
  for (float side : {-1.f, 1.f}) {
    mb::GameObject* muzzle = scenes.create("PivotShoot", gun);
    muzzle->transform().setLocalPosition(VehicleRig::kBarrelMouth +
                                         glm::vec3(side * VehicleRig::kBarrelOffset, 0, 0));
    unit.pivotShoot.emplace_back(&muzzle->transform());
    unit.gunFireEffect.emplace_back(CombatEffects::AddMuzzleFlash(scenes, muzzle->transform()));
  }
}

}  // namespace

void SetUpArmyClass(mb::SceneManager& scenes, Unit& unit, const UnitData& data) {
  // Kinds that fire none keep whatever their class gave them.
  if (ProjectileTemplate shot = ArmyProjectiles::For(data.unitEnum); shot.valid()) unit.projectile = shot;
  if (data.unitEnum == UnitEnum::Tank) twinMuzzles(scenes, unit);
  if (data.unitEnum == UnitEnum::Grenade) {
    // The thrower holds each new grenade at its muzzle's own offset from the muzzle, so the
    // muzzle stands halfway to the hand's grenade.
    for (auto& muzzle : unit.pivotShoot)
      if (muzzle) muzzle->setLocalPosition(0.5f * kGrenadeInHand);
  }
  if (auto* sniper = dynamic_cast<Unit_Sniper*>(&unit)) {
    sniper->ShootInLine = data.special.ShootInLine;
    // A shot that does not pierce still shows its streak, as the core's visual projectile.
    sniper->fakeShoot = !sniper->ShootInLine;
  }
  if (auto* operatorUnit = dynamic_cast<Unit_DroneOperator*>(&unit)) {
    operatorUnit->countDrones = data.special.countDrones;
    DroneData drone;
    drone.speedDrone = data.special.speedDrone;
    drone.rangeInit = data.special.droneRange;
    drone.fireRateInit = data.special.droneFireRate;
    drone.damageInit = data.special.droneDamage;
    drone.color = data.uniformColor;
    operatorUnit->drone_Template = MakeDroneTemplate(drone);
  }
}
