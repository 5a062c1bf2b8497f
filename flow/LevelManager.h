#pragma once
// The level number and what the base progression does with it.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

class UnitsManager;

class LevelManager : public mb::Component {
 public:
  static constexpr const char* Key_CurrentLevel = "LM_CurrentLevel";
  // The highest level number the game plays or stores; every level past the authored ones
  // repeats the last waves a little stronger, so this only keeps the arithmetic in range.
  static constexpr int kMaxLevel = 99999;
  static inline mb::Ref<LevelManager> Instance;

  int CurrentLevelIndex = 1;                         // 1-based, as the player sees it
  std::vector<mb::Ref<mb::GameObject>> levelHolder;  // one object per level, shown at its level
  mb::Ref<UnitsManager> unitManager;

  virtual void LevelUp();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
