#pragma once
// The grid of cases in front of the base: restoring and saving the army, placement, moves,
// swaps, merges and the bin, and the camera poses by number of unlocked cases.
#include <vector>

#include <glm/glm.hpp>

#include "combat/EffectUP.h"
#include "combat/Unit.h"
#include "field/FieldEffects.h"
#include "field/UnitKinds.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/scene.h"

class FieldCase;
class GameManager_Game;
class UnitsManager;

class FieldManager : public mb::Component {
 public:
  struct posCamFieldCount {
    int countField = 0;
    mb::Ref<mb::Transform> posCam;
    mb::Ref<mb::Transform> posCamFight;
  };

  static inline mb::Ref<FieldManager> instance;

  mb::Ref<GameManager_Game> gm;
  mb::Ref<UnitsManager> UnitM;
  std::vector<mb::Ref<FieldCase>> listFieldCase;
  int countUnlock = 0;
  ParticleTemplate mergeRankUpEffect;
  EffectUPTemplate EffectRANKup;
  ParticleTemplate mergeLvlUpEffect;
  EffectUPTemplate EffectLVLup;
  ParticleTemplate InfoWhoMerge;
  std::vector<mb::Ref<mb::ParticleSystem>> listLevelUp;
  bool alreadyOnLock = false;
  std::vector<posCamFieldCount> listPosCam;

  void Init();
  bool SpawnUnitCase(int id, int level, int stars, FieldCase& tile);
  void SpawnUnit(int index, int lvlUnit, int lvlStarUnit);
  void SpawnUnitRandom(int indexLevel, int lvlStar);
  void SpawnUnitPremium(int id);
  bool CreateUnitOnTile(const UnitTemplate* unit, FieldCase& tile, bool merge, bool startGame);
  void ChangeUnitFieldCase(const UnitTemplate* unit, FieldCase& tile);
  FieldCase* GetLowerCase(FieldCase* a, FieldCase* b) const;
  FieldCase* GetCaseLowerUnit() const;
  void MergeEffect(glm::vec3 position, bool levelUpStar, int lvlStar);
  void DisplayHelpMerge(FieldCase& tile);
  void UnDisplayHelpMerge();
  void DisplayField(bool display, bool displayUnlock);
  void StartGameField();
  void DestroyUnit();
  bool HasFreePlace() const;
  int UnitMinLvl() const;
  int UnitMinStarLvl() const;
  bool CheckUnlockCase(int levelIndex) const;
  posCamFieldCount GetPosCam();
  FieldCase* IsUnitOnField(UnitEnum kind) const;
  void DeleteUnitOnCase(FieldCase& tile);

  // The first case in index order that is unlocked and empty, or null.
  FieldCase* FirstFreeCase() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Clone, spawn, register, the new-unit pop-up and readiness in the fight.
  Unit* PlaceClone(const UnitTemplate& unit, FieldCase& tile, bool startGame);
};
