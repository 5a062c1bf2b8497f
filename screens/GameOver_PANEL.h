#pragma once
// The screen after a lost level or an ended endless run.
#include "screens/UIPanel.h"

class GameOver_PANEL : public UIPanel {
 public:
  void InitGameOver();
  void RestartLevel();
  void OpenMoreGame();
};
