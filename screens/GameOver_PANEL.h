#pragma once
// The screen after a lost level or an ended endless run.
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"
#include "screens/UIPanel.h"

class MiniGameCurrencyUI;

class GameOver_PANEL : public UIPanel {
 public:
  mb::Ref<mb::GameObject> Panel_NormalGO;
  mb::Ref<mb::GameObject> Panel_EndlessGO;
  mb::Ref<mb::GameObject> BestObj;  // may be absent
  std::vector<mb::Ref<mb::Text>> enemyKill;
  mb::Ref<mb::Transform> posMoneySpawn;
  mb::Ref<MiniGameCurrencyUI> miniGameEndLess;
  mb::Ref<mb::Button> btnReturn;
  mb::Ref<mb::GameObject> btnOpenMoreGame;

  // For the fight that just ended (endless or not, as the game controller says).
  void InitGameOver();
  void InitGameOver(bool endlessRun);
  void RestartLevel();
  void OpenMoreGame();

 protected:
  void Awake() override;
};
