#pragma once
// The grid of cases in front of the base: restoring and saving the army, placement, moves,
// swaps, merges and the bin, and the camera poses by number of unlocked cases.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

class FieldCase;

class FieldManager : public mb::Component {
 public:
  struct posCamFieldCount {
    int countField = 0;
    mb::Ref<mb::Transform> posCam;
    mb::Ref<mb::Transform> posCamFight;
  };

  static inline mb::Ref<FieldManager> instance;

  std::vector<mb::Ref<FieldCase>> listFieldCase;
  int countUnlock = 0;
  std::vector<posCamFieldCount> listPosCam;

  void Init();
  posCamFieldCount GetPosCam();
  bool HasFreePlace();
  void SpawnUnit(int index, int lvlUnit, int lvlStarUnit);
  void SpawnUnitRandom(int indexLevel, int lvlStar);
  void StartGameField();
  void DestroyUnit();
  int UnitMinLvl();
  int UnitMinStarLvl();
  bool CheckUnlockCase(int levelIndex);
  void DisplayField(bool display, bool displayUnlock);
};
