#pragma once
// The screen after a won level.
#include "screens/UIPanel.h"

class Success_PANEL : public UIPanel {
 public:
  void InitSuccessPanel();
  void OpenMoreGame();
};
