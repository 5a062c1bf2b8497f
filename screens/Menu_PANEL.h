#pragma once
// The menu over the battlefield: buy and start buttons, the normal and endless pages, the
// menu tutorial, the settings and the pop-ups.
#include "combat/Unit.h"
#include "screens/UIPanel.h"

class WorldScript;

class Menu_PANEL : public UIPanel {
 public:
  bool endLessDisplay = false;
  int tutoStepShown = 0;  // the last menu tutorial step shown, 0 for none

  void InitRoadMap(WorldScript* scriptWorld, int indexLevel, const std::string& nextLevelSprite);
  void DisplayTuToMenuStep(int step);
  void DisplayBuyBouton(bool display);
  void DisplayEndLessButton(bool display);
  void DisplayUpgradeHeroButton(bool display);
  void DisplayNotifUpgradeHero(int countNotif);
  void DisplayEndless();
  void BackToNormalAfterEndless();
  void DisplayNotificationAskPanel(bool display);
  void CheckCanBuy(bool canBuy, bool placeAvailable, bool justBought);
  void DisplayPopUpNewUNIT(const UnitTemplate& unit);
  void ShakeButtonBuy();
  void DisplayPopUPWorld(WorldScript& scriptWorld, bool maxReach);
};
