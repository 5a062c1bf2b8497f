#pragma once
// The fight display: wave gauge, kill counter, nuke button and banner, boss bar and
// countdown, speed button, active-bonus icons and the fight tutorials.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/Bonus_UI_GamePLay.h"
#include "screens/UIPanel.h"

class Gameplay_PANEL : public UIPanel {
 public:
  Gameplay_PANEL() { PanelName = UIPanelName::GAMEPLAY; }

  // Fight tutorials: parts hidden during the first one; the panel and its pages (1 tap to
  // shoot, 2 automatic fire); the nuke tutorial's pointers (3).
  std::vector<mb::Ref<mb::GameObject>> hideForTutoList;
  mb::Ref<mb::GameObject> tutoPanel;
  mb::Ref<mb::GameObject> tutoPanelTap;
  mb::Ref<mb::GameObject> tutoPanelShootAuto;
  std::vector<mb::Ref<mb::GameObject>> tutoNuke;
  // Seconds of real time the automatic-fire page stays up unless the player taps first.
  float tutoPageDuration = 5.f;

  // The rewarded-nuke button (may be absent).
  mb::Ref<mb::GameObject> nukeRewarded;

  // The nuke banner.
  mb::Ref<mb::UiImage> backGround;
  mb::Ref<mb::UiImage> backgroundInside;
  mb::Ref<mb::Transform> borderTop;
  mb::Ref<mb::Transform> borderBottom;
  mb::Ref<mb::Text> nukeText;
  mb::TweenHandle tweenColorBackGround;
  mb::TweenHandle tweenColorBackGroundInside;

  // The nuke button and its charge (fillNuke: 1 nothing charged, 0 ready).
  mb::Ref<mb::Button> nukeButton;
  mb::Ref<mb::Text> nukeTextButton;
  glm::vec4 colorNukeTextButton{1.f};
  mb::Ref<mb::UiImage> fillNuke;
  // The target in force. Before a fight sets one (the nuke tutorial's fight does not), the
  // game's first target: kills after the tutorial's bomb count toward it, not a free nuke.
  int maxNeeded = 25;
  int currentKillUnit = 0;
  bool canEditNukeButton = false;

  // Wave gauge: enemies of the wave and enemies gone.
  mb::Ref<mb::GameObject> jaugeOBJ;
  mb::Ref<mb::UiImage> fillJauge;
  int maxUnits = 0;
  int currentUnits = 0;

  // Boss bar and countdown.
  mb::Ref<mb::GameObject> lifeBoss;
  mb::Ref<mb::UiImage> fillAmountBoss;
  mb::Ref<mb::GameObject> parentChrono;
  mb::Ref<mb::Text> textChrono;
  std::string stringMinutes;
  std::string stringSecondes;

  // Endless kill counter (its text is written by the enemy registry) and new-best marker.
  mb::Ref<mb::GameObject> countKillsObj;
  mb::Ref<mb::Text> textCountKills;
  mb::Ref<mb::GameObject> bestTextObj;

  mb::Ref<mb::Text> speedText;

  // Active-bonus icons.
  mb::Ref<mb::Transform> parentListBonus;
  mb::Prefab<Bonus_UI_GamePLay::Record> bonusScript;

  void TutoInit();
  void DisplayTuto(int step, bool display);
  void DisplayTutoNuke();
  void InitNukeButton(int killNeeded);
  void InitNukeButtonEndLess(int max);
  void EditNukeButton();
  void StartBackNukeCount();
  void SetNukeAvailable();
  void ResetNuke();
  void SetNuke(bool available, bool clickNuke);
  void DisplayNukeButton(bool display);
  void DisplayNukeInfo();
  void InitInfoNuke();
  void UnDisplayNukeInfo() { InitInfoNuke(); }
  void InitBonusInGame();
  void InitEndless();
  void InitJauge(int maxUnit);
  void EditJauge(int currentAmount);
  void DisplayBestEndless();
  void InitBossLife(float amount);
  void EditBossLife(float amount);
  void StartChronoBoss(float chronoTime);
  void SetSpeedButton(const std::string& nameSpeed);

  // "MM:SS" for a countdown value: minutes truncated, seconds rounded (61.2 → "01:01",
  // 59.6 → "00:60").
  static std::string ChronoText(float seconds);

  void Show(float animDuration) override;

 protected:
  // Also resets the banner, so it starts hidden at every scene load.
  void Awake() override;
  void Update() override;

 private:
  static void SetActive(const mb::Ref<mb::GameObject>& go, bool active);
  float NukeFill() const;

  int tutoStepShown_ = 0;     // the page of the tutorial panel, 0 for none
  double tutoShownAt_ = 0.0;  // unscaled time
  mb::TweenHandle chronoTween_;
};
