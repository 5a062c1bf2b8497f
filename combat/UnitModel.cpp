// Building a unit from its template record: the soldier's model by kind and level, and the
// whole placed unit around it.
#include <algorithm>

#include "combat/AnimScript_Unit.h"
#include "combat/ArmyClassSetup.h"
#include "combat/CombatEffects.h"
#include "combat/DroneRig.h"
#include "combat/IkUnit.h"
#include "combat/SoldierRig.h"
#include "combat/Unit.h"
#include "combat/Unit_1.h"
#include "combat/UnitClasses.h"
#include "combat/VehicleRig.h"
#include "flow/GameLayers.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "shop/EquipedItemsDisplayer.h"

namespace {

SoldierWeapon weaponOf(UnitEnum kind) {
  switch (kind) {
    case UnitEnum::Gun:
    case UnitEnum::Spy:
      return SoldierWeapon::Pistol;
    case UnitEnum::Gatling:
      return SoldierWeapon::Minigun;
    case UnitEnum::Grenade:
      return SoldierWeapon::Grenade;
    case UnitEnum::Bazooka:
      return SoldierWeapon::Bazooka;
    case UnitEnum::Sinper_Novice:
    case UnitEnum::Sniper_Confirmed:
    case UnitEnum::Sniper_Expert:
      return SoldierWeapon::Sniper;
    case UnitEnum::FlameThrower:
      return SoldierWeapon::Flamethrower;
    case UnitEnum::RayGun:
      return SoldierWeapon::RayGun;
    case UnitEnum::DroneOperator_Novice:
    case UnitEnum::DroneOperator_Confirmed:
    case UnitEnum::DroneOperator_Expert:
      return SoldierWeapon::Remote;
    default:
      return SoldierWeapon::Rifle;
  }
}

// Sniper and drone ranks are kinds of their own: their rank adds to the level they show.
int rankBonus(UnitEnum kind) {
  switch (kind) {
    case UnitEnum::Sniper_Confirmed:
    case UnitEnum::DroneOperator_Confirmed:
      return 1;
    case UnitEnum::Sniper_Expert:
    case UnitEnum::DroneOperator_Expert:
      return 2;
    default:
      return 0;
  }
}

bool isDroneOperator(UnitEnum kind) {
  return kind == UnitEnum::DroneOperator_Novice || kind == UnitEnum::DroneOperator_Confirmed ||
         kind == UnitEnum::DroneOperator_Expert;
}

}  // namespace

mb::GameObject* BuildUnitModel(mb::SceneManager& scenes, const UnitData& unit, mb::Transform* parent) {
  mb::GameObject* model = scenes.create("Model", parent);
  const int level = std::clamp(unit.lvlUnit + rankBonus(unit.unitEnum), 1, 10);
  // A level reads as size too: each level a little taller.
  const float grow = 1.f + 0.07f * static_cast<float>(level - 1);
  if (unit.unitEnum == UnitEnum::Tank) {
    mb::GameObject* tank = VehicleRig::build(scenes, unit.uniformColor, &model->transform());
    tank->transform().setLocalScale(glm::vec3(0.85f * grow));
    return model;
  }
  mb::GameObject* soldier =
      SoldierRig::build(scenes, weaponOf(unit.unitEnum), level, unit.uniformColor, &model->transform());
  soldier->transform().setLocalScale(glm::vec3(1.3f * grow));
  DressSoldier(scenes, *soldier);
  if (isDroneOperator(unit.unitEnum)) {
    mb::GameObject* drone = DroneRig::build(scenes, unit.uniformColor, &model->transform());
    drone->transform().setLocalPosition({0.55f, 1.7f, 0.4f});
    drone->transform().setLocalScale(glm::vec3(0.6f + 0.1f * static_cast<float>(rankBonus(unit.unitEnum))));
  }
  return model;
}

void ArmShooter(mb::SceneManager& scenes, CharacterBehaviour& shooter, mb::GameObject& model) {
  mb::Transform* muzzleParent = &model.transform();
  glm::vec3 muzzleAt{0.f, 1.f, 0.8f};
  if (auto* animator = model.getComponentInChildren<mb::Animator>()) {
    shooter.anim.emplace_back(animator);
    auto* ik = animator->gameObject().addComponent<IkUnit>();
    shooter.scriptIK.emplace_back(ik);
    if (mb::Transform* weapon = animator->bone("weapon")) {
      muzzleParent = weapon;
      muzzleAt = {0.f, 0.04f, 0.42f};
    }
  }
  mb::GameObject* muzzle = scenes.create("PivotShoot", muzzleParent);
  muzzle->transform().setLocalPosition(muzzleAt);
  shooter.pivotShoot.emplace_back(&muzzle->transform());
  shooter.gunFireEffect.emplace_back(CombatEffects::AddMuzzleFlash(scenes, muzzle->transform()));
}

// The figure's own body: it rests with the unit and is thrown back and up when the unit falls.
// It keeps the model's layer, so it is neither picked up nor found by the enemies' queries.
void AddRagdollBody(CharacterBehaviour& shooter, mb::GameObject& model, bool vehicle) {
  auto* box = model.addComponent<mb::BoxCollider>();
  const glm::vec3 size = vehicle ? glm::vec3(1.4f, 1.f, 1.8f) : glm::vec3(0.7f, 1.7f, 0.6f);
  box->setSize(size);
  box->setCenter({0.f, size.y / 2.f, 0.f});
  auto* body = model.addComponent<mb::Rigidbody>();
  // A figure's weight: the death push lifts it about a metre and a half, not out of sight.
  body->setMass(vehicle ? 12.f : 8.f);
  body->setKinematic(true);
  body->setUseGravity(false);
  shooter.rigidbodyModel.emplace_back(body);
}

mb::GameObject* BuildUnit(mb::SceneManager& scenes, const UnitData& data) {
  mb::GameObject* root = scenes.create("Unit");
  root->setLayer(GameLayers::Units);
  Unit* unit = AddUnitClass(*root, data.unitClass);
  if (!unit) unit = root->addComponent<Unit_1>();
  unit->ApplyData(data);
  unit->audioSources.emplace_back(root->addComponent<mb::AudioSource>());
  auto* body = root->addComponent<mb::CapsuleCollider>();
  body->setRadius(0.5f);
  body->setHeight(1.5f);
  body->setCenter({0.f, 0.75f, 0.f});
  unit->colider = body;
  mb::GameObject* model = BuildUnitModel(scenes, data, &root->transform());
  unit->models.emplace_back(&model->transform());
  unit->model3D.emplace_back(model);
  unit->ModelParent = model;
  AddRagdollBody(*unit, *model, data.unitEnum == UnitEnum::Tank);
  ArmShooter(scenes, *unit, *model);
  SetUpArmyClass(scenes, *unit, data);
  if (auto* animator = model->getComponentInChildren<mb::Animator>())
    animator->gameObject().addComponent<AnimScript_Unit>()->unitScript = unit;
  // Under the model, so the stars rise with a lifted soldier.
  mb::GameObject* pivot = scenes.create("PivotStars", &model->transform());
  pivot->transform().setLocalPosition({0.f, data.unitEnum == UnitEnum::Tank ? 1.5f : 2.05f, 0.f});
  unit->pivotStars = &pivot->transform();
  return root;
}

UnitTemplate MakeUnitTemplate(const UnitData& unit) {
  return UnitTemplate(unit, [](mb::SceneManager& s, const UnitData& d) { return BuildUnit(s, d); });
}
