#pragma once
// The fight display: wave gauge, kill counter, nuke button and banner, boss bar and
// countdown, speed button, active-bonus icons and the fight tutorials.
#include <string>

#include "screens/UIPanel.h"

class Gameplay_PANEL : public UIPanel {
 public:
  void TutoInit();
  void DisplayTuto(int step, bool display);
  void InitNukeButton(int killNeeded);
  void InitNukeButtonEndLess(int max);
  void EditNukeButton();
  void StartBackNukeCount();
  void SetNukeAvailable();
  void SetNuke(bool available, bool clickNuke);
  void DisplayNukeButton(bool display);
  void DisplayNukeInfo();
  void InitBonusInGame();
  void InitEndless();
  void InitJauge(int maxUnit);
  void EditJauge(int currentAmount);
  void DisplayBestEndless();
  void InitBossLife(float amount);
  void EditBossLife(float amount);
  void StartChronoBoss(float chronoTime);
  void SetSpeedButton(const std::string& nameSpeed);

  int maxUnits = 0;
  int currentUnits = 0;
};
