#pragma once
// A soldier standing on a field case. This form carries identity, placement, catalogue data,
// the star display and carrying; the fight behaviour builds on it later.
#include <string>
#include <vector>

#include "field/UnitKinds.h"
#include "platform/audio.h"
#include "platform/object.h"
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
};

using UnitTemplate = mb::Prefab<UnitData>;

class Unit : public mb::Component {
 public:
  int IDUnit = 0;
  int lvlUnit = 1;
  int lvlStars = 1;
  int maxStars = 3;
  UnitEnum unitEnum = UnitEnum::NONE;
  typeGetUnit howToGet = typeGetUnit::None;
  float powerUnit = 0.f;
  float priceUnit = 0.f;
  std::string nameUnit;
  std::string comment;
  int power = 1;
  int range = 1;
  int speed = 1;

  mb::Ref<FieldCase> tileOnIt;
  mb::Ref<UnitStars> currentStars;
  std::vector<mb::Ref<mb::AudioSource>> audioSources;
  bool canShoot = true;
  bool movingUnit = false;

  void ReadyToFight();
  void Die();
};

// The soldier's model alone (no behaviour), e.g. for a pop-up's preview.
mb::GameObject* BuildUnitModel(mb::SceneManager& scenes, const UnitData& unit, mb::Transform* parent);
