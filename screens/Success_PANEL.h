#pragma once
// The screen after a won level: the reward is paid through the wheel, which restarts.
#include "platform/object.h"
#include "platform/scene.h"
#include "screens/UIPanel.h"

class MiniGameCurrencyUI;

class Success_PANEL : public UIPanel {
 public:
  mb::Ref<MiniGameCurrencyUI> minGame;
  mb::Ref<mb::GameObject> btnOpenMoreGame;

  void InitSuccessPanel();
  void OpenMoreGame();
};
