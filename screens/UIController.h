#pragma once
// The screen controller: every panel by name, shown and hidden with a fade, a history of shown
// panels, the safe area, and the presenter operations the game's logic talks to.
#include <map>
#include <string>
#include <vector>

#include "combat/Unit.h"
#include "flow/GameManager_Game.h"
#include "platform/ease.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "screens/UIPanel.h"

class WorldScript;

class UIController : public mb::Component {
 public:
  static inline mb::Ref<UIController> Instance;
  static inline float lastBottomOffset = 0.f;
  static inline float lastBottomOffsetPIXELS = 0.f;

  mb::Ref<mb::RectTransform> ScreenOffset;
  float AnimationDuration = 0.25f;
  mb::Ease AnimationEase = mb::Ease::OutQuad;
  std::vector<mb::Ref<UIPanel>> UIPanels;
  std::map<UIPanelName, mb::Ref<UIPanel>> listUI;
  mb::Ref<mb::CanvasGroup> CashOverlay;
  std::vector<mb::Ref<UIPanel>> screenHistory;  // most recent last
  mb::Ref<mb::UiImage> FlashImage;
  float FlashDuration = 0.15f;
  mb::Ease FlashEase = mb::Ease::OutQuad;
  bool scheduleUpdateOffset = false;

  // Panels.
  void ShowPanel(UIPanelName name, bool HideOtherPanels = true);
  void ShowPanelInstantly(UIPanelName name, bool hideOtherPanels = true);
  void HidePanel(UIPanelName name);
  void HidePanel(int index);
  void HidePanelInstantly(UIPanelName name);
  void HidePanelInstantly(int index);
  int GetPanelIndex(UIPanelName name) const;
  void ShowPreviousPanel();
  void ShowPreviousPanelInstantly();
  void ShowCashOverlay();
  void HideCashOverlay();
  void Flash();
  void SetScreenBottomOffset(float pixels);
  // The panel on top of the history (UNDEFINED with none).
  UIPanelName TopPanelName() const;
  // Registers a panel built after the controller woke (appended to UIPanels and listUI).
  void AddPanel(UIPanel& panel);
  // The panel registered under `name` when it is of class P, else null.
  template <class P>
  P* PanelAs(UIPanelName name) const {
    auto it = listUI.find(name);
    return it == listUI.end() ? nullptr : dynamic_cast<P*>(it->second.get());
  }

  // Presenter operations: each forwards to the panel registered under its name, if any.
  void InitRoadMap(WorldScript* scriptWorld, int indexLevel, const std::string& nextLevelSprite);
  void DisplayTuToMenuStep(int step);
  void DisplayButtonMenu(bool display);
  void DisplayEndlessButton(bool display);
  void DisplayUpgradeHeroButton(bool display);
  void DisplayNotifUpgradeHero(int countNotif);
  void DisplayEndLessScreen();
  void DisplayNotificationEndLess(bool display);
  void CheckCanBuy(bool canBuy, bool placeAvailable, bool justBought);
  void UnlockUnitPopUP(const UnitTemplate& unit);
  void ShakeButtonBuy();
  void DisplayPopUPWorld(WorldScript& scriptWorld, bool maxReach);
  void HideTutoGamePlay();
  void DisplayTutoGamePlay(int step, bool display);
  void InitNukeButton(int killNeeded);
  void InitNukeButtonEndLess(int max);
  void EditNukeButton();
  void StartBackNukeCount();
  void SetNukeAvailable();
  void SetNukeButton(bool available, bool clickNuke);
  void DisplayNukeButton(bool display);
  void DisplayInfoNuke();
  void InitBonusInGame();
  void InitEndLess();
  void InitJauge(int countUnits);
  void EditJauge(int currentCount);
  void DisplayBestEndless();
  void InitBossLife(float fillAmount);
  void EditBossLife(float fillAmount);
  void StartChronoBoss(float timerBoss);
  void SetSpeedButton(const GameManager_Game::TypeSpeed& speed);
  void InitGameOver();
  void InitSuccessScreen();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // GetPanelIndex, logging a name that no panel carries.
  int FoundPanelIndex(UIPanelName name) const;
  void UpdateScreenOffset();
  float ReferenceHeight() const;
};
