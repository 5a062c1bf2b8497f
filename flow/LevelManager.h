#pragma once
// The level number and what the base progression does with it.
#include "platform/object.h"
#include "platform/scene.h"

class LevelManager : public mb::Component {
 public:
  static constexpr const char* Key_CurrentLevel = "LM_CurrentLevel";
  static inline mb::Ref<LevelManager> Instance;

  int CurrentLevelIndex = 1;

  virtual void LevelUp();
};
