#pragma once
// A soldier standing on a field case: identity, placement, merging, the bin, catalogue
// data, the star display, carrying, and the shooter's stars, recoil and shot sound.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/CharacterBehaviour.h"
#include "data/UnitCatalogueData.h"
#include "field/UnitKinds.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"

class FieldCase;
class UnitStars;

// The authored values of one level template of a kind, plus the identity the catalogue
// writes into it before it is cloned.
struct UnitData {
  int IDUnit = 0;
  int lvlUnit = 1;
  int lvlStars = 1;
  int maxStars = 3;
  UnitEnum unitEnum = UnitEnum::NONE;
  typeGetUnit howToGet = typeGetUnit::None;
  float priceUnit = 0.f;
  float powerUnit = 0.f;
  // What the new-unit pop-up shows.
  std::string nameUnit;
  std::string comment;
  int power = 1;
  int range = 1;
  int speed = 1;
  // Fight numbers at 1 star (world units, damage per shot, seconds between shots).
  float baseRange = 6.f;
  float baseDamage = 10.f;
  float baseFireDelay = 1.f;
  // Factors per star above 1: range, interval between shots (below 1 is faster), damage.
  float rangeLVLUP = 1.05f;
  float fireRateLVLUP = 0.9f;
  float damageLVLUP = 1.5f;
  float powerShootBack = 0.08f;  // recoil, world units
  glm::vec4 uniformColor{0.36f, 0.5f, 0.3f, 1.f};
  // The class it fights with, as the catalogue names it, and that class's authored values.
  std::string unitClass = "Unit_1";
  UnitSpecialRecord special;
  UnitPremiumRecord premium;
};

using UnitTemplate = mb::Prefab<UnitData>;

// The template's values are the unit's own members (IDUnit, lvlUnit, lvlStars, ...).
class Unit : public CharacterBehaviour, public UnitData {
 public:
  // The shooter's values under the names the field and the enemies read.
  float& rangeUnit = currentRange;  // with the case's bonus
  float& damageUnit = currentDamage;
  float& fireDelay = currentFireRate;
  bool& dead = Dead;
  bool readyToFight = false;
  glm::vec3 directionTarget{0.f};  // of the last recoil

  // Placement and display.
  mb::Ref<FieldCase> tileOnIt;
  mb::Ref<UnitStars> currentStars;
  mb::Ref<mb::Transform> pivotStars;
  std::vector<mb::Ref<mb::Transform>> models;  // lifted while carried

  // Carrying.
  bool movingUnit = false;
  mb::Ref<mb::Transform> targetToFollow;
  mb::Ref<FieldCase> tileOverIt;
  bool goingToBIN = false;
  mb::RaycastHit hit;

  // Takes the template's values (the builder's call).
  void ApplyData(const UnitData& data);

  void RegisterTile(FieldCase& tile);
  void Spawn(bool start);
  void ChangeTile(FieldCase& tile, bool switchON);
  void MoveUnitToCase(FieldCase& tile);
  void SwitchTiles(FieldCase& tile);
  bool CheckSameUnit(const Unit* other) const;
  void MergeToUnit(Unit& target);
  void Upgrade();
  void RemoveUnit();
  virtual void GoToBin(bool Sell);

  void PickUp(mb::Transform& target);
  void Release();
  void UnDisplayOverIt();

  void SetData(int id, int level, int stars, typeGetUnit how);
  // Stores the sale value and recomputes range, fire delay and damage from the stars.
  virtual void SetStats(float price);
  // Range = the stars' range plus `toAdd` (a case's bonus).
  void EditRange(int toAdd);
  void SetPowerUnit();
  float GetMultiplicateurHowToGetUnit() const;
  // Creates the star display over the unit if it has none yet.
  void InitStars();

  void Init() override;
  void Shoot() override;
  void ReadyToFight() override;
  // Called by the model's animation event (a throw's release); nothing for a plain soldier.
  virtual void ActionAnimation() {}

 protected:
  void Awake() override;
  void Update() override;
  // The carried unit's follow and its bin and case rays, once a frame.
  void UpdateCarrying();
  void PlayOwnSound(const char* clip);

 private:
  std::vector<mb::TweenHandle> recoil_;
};

// The soldier's model alone (no behaviour), e.g. for a pop-up's preview.
mb::GameObject* BuildUnitModel(mb::SceneManager& scenes, const UnitData& unit, mb::Transform* parent);
// A whole unit: behaviour, sound emitter, collider on the Units layer, model with its aiming
// rig, muzzle and flash, and star pivot.
mb::GameObject* BuildUnit(mb::SceneManager& scenes, const UnitData& unit);
// Gives a shooter the aiming rig, muzzle and flash of the soldier (or vehicle) model under `model`.
void ArmShooter(mb::SceneManager& scenes, CharacterBehaviour& shooter, mb::GameObject& model);
// Gives a shooter the resting body of its model, thrown when it dies.
void AddRagdollBody(CharacterBehaviour& shooter, mb::GameObject& model, bool vehicle);
UnitTemplate MakeUnitTemplate(const UnitData& unit);
