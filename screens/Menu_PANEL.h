#pragma once
// The menu over the battlefield: buy and start buttons, the normal and endless pages, the
// menu tutorial, the settings and the pop-ups.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/Unit.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/EffectUP_UI.h"
#include "screens/UIPanel.h"

class HeroUpgradeUI;
class WorldScript;
class Tuto_Merge;
class PopUP_Reward;
class POPUP_NewUnit;
class PopUP_NewWorld;
class RoadMapInWorld;

class Menu_PANEL : public UIPanel {
 public:
  static constexpr glm::vec4 kPriceAffordable{1.f, 1.f, 1.f, 1.f};
  static constexpr glm::vec4 kPriceTooDear{1.f, 0.25f, 0.22f, 1.f};

  // The buttons that hide while a unit is carried (each a holder of one button, so that a
  // button's own pulse or shake does not fight the hiding).
  std::vector<mb::Ref<mb::Transform>> ListButtons;
  mb::Ref<mb::GameObject> startButton;
  mb::Ref<mb::GameObject> BuyButton;
  mb::Ref<mb::GameObject> CurrencyBuyButton;
  mb::Ref<mb::GameObject> RewardedBuyButton;
  mb::Ref<mb::Text> textPriceBuyUnit;
  mb::Ref<mb::Text> textNoPlace;

  // The menu tutorial's parts.
  mb::Ref<mb::GameObject> objTutoMenu;
  mb::Ref<mb::GameObject> InfoBuyUnit;
  mb::Ref<mb::GameObject> InfoMerge;
  mb::Ref<Tuto_Merge> mergeFinger;
  mb::Ref<mb::GameObject> FingerBuy;
  mb::Ref<mb::GameObject> FingerStart;
  mb::Ref<mb::GameObject> infoUpgradeHero;
  mb::Ref<mb::GameObject> boutonInfoUpgrade;
  mb::Ref<mb::GameObject> infoEndless;
  mb::Ref<mb::GameObject> boutonInfoEndless;

  EffectUP_UITemplate effectNoMoreCash;
  EffectUP_UITemplate effectRoasterFull;

  mb::Ref<PopUP_Reward> PopUP_Reward_;
  mb::Ref<POPUP_NewUnit> popUp;
  mb::Ref<PopUP_NewWorld> popUPWorld;
  mb::Ref<RoadMapInWorld> roadMap;
  mb::Ref<mb::GameObject> CounterBestScoreEndLess;
  mb::Ref<mb::Text> textBestScoreEndless;  // inside the counter: "最高纪录：" + best kills

  mb::Ref<mb::GameObject> NORMAL_SubPanel;
  mb::Ref<mb::GameObject> premiumOffer;  // the premium soldiers' buttons, on the normal page
  // The free-coins gift, right of the mode tabs: it steps aside while the endless step's finger
  // points at the endless tab beside it.
  mb::Ref<mb::GameObject> freeCoinsGift;
  mb::Ref<mb::GameObject> ENDLESS_SubPanel;
  mb::Ref<mb::GameObject> endless_AccessButton;
  mb::Ref<mb::GameObject> upgradeHERO_AccessButton;
  // Open and locked forms of the two access buttons; the locked forms carry the unlock
  // labels ("第 N 关") that the game controller writes.
  mb::Ref<mb::GameObject> endlessOpenForm;
  mb::Ref<mb::GameObject> endlessLockedForm;
  mb::Ref<mb::GameObject> upgradeHeroOpenForm;
  mb::Ref<mb::GameObject> upgradeHeroLockedForm;
  mb::Ref<mb::Text> textUnlockEndless;
  mb::Ref<mb::Text> textUnlockUpgradeHero;
  // The mode tabs' faces, lit for the page shown.
  mb::Ref<mb::UiImage> tabNormal;
  mb::Ref<mb::UiImage> tabEndless;

  bool endLessDisplay = false;
  mb::Ref<mb::GameObject> obj_adEndLess;
  mb::Ref<mb::GameObject> notificationPanel;
  mb::Ref<mb::GameObject> notif_UpgradeHero;
  mb::Ref<mb::GameObject> settingPanel;
  mb::Ref<mb::GameObject> btnUserFeedback;
  // The settings' window and its heights without and with the feedback button.
  mb::Ref<mb::RectTransform> settingWindow;
  float settingWindowHeight = 0.f;
  float settingWindowHeightWithFeedback = 0.f;
  // Where the pop-ups and the settings live when they are drawn over more than the menu (the
  // coin balance): shown and hidden with the menu. None when they are the menu's children.
  mb::Ref<mb::GameObject> modalLayer;
  mb::Ref<HeroUpgradeUI> panelUpgrade;  // the hero upgrade screen, when there is one

  int tutoStepShown = 0;  // the last menu tutorial step shown, 0 for none

  // A pop-up, the settings or the notification request is open over the menu.
  bool ModalOpen() const;

  void ShowInstantly() override;
  void Show(float animDuration) override;
  void HideInstantly() override;
  void Hide(float animDuration) override;

  void InitRoadMap(WorldScript* scriptWorld, int indexLevel, const std::string& nextLevelSprite);
  void DisplayTuToMenuStep(int step);
  void UpdateTUTOButton();
  void DisplayBuyBouton(bool display);
  void DisplayEndLessButton(bool display);
  void DisplayUpgradeHeroButton(bool display);
  void DisplayNotifUpgradeHero(int countNotif);
  void DisplayTopInfo(bool display);
  void DisplayEndless();
  void BackToNormalAfterEndless();
  void DisplayNotificationAskPanel(bool display);
  void AcceptNotification();
  void RefusedNotification();
  void CheckCanBuy(bool canBuy, bool placeAvailable, bool justBought);
  void DisplayRewarded();
  void DisplayPopUpNewUNIT(const UnitTemplate& unit);
  void ShakeButtonBuy();
  // With the field's answer already known.
  void ShakeButtonBuy(bool placeAvailable);
  void DisplayPopUPWorld(WorldScript& scriptWorld, bool maxReach);
  void DisplayRewardChoose(bool display);
  void DisplaySetting(bool display);
  void DisplayHeroUpgrade(bool display);
  void OpenPrivacyPolicy();
  void OpenUserAgreement();

 protected:
  void LateUpdate() override;

 private:
  void ShowCommon();
  void UpdateTutorialCover();
  void Pulse(mb::GameObject* button, mb::TweenHandle& pulse, glm::vec3& restScale);
  void StopPulse(mb::GameObject* button, mb::TweenHandle& pulse, const glm::vec3& restScale);

  mb::TweenHandle pulseUpgradeHero_;
  mb::TweenHandle pulseEndless_;
  glm::vec3 upgradeHeroScale_{1.f};
  glm::vec3 endlessScale_{1.f};
  mb::TweenHandle shakeBuy_;
  bool buttonsShown_ = true;  // DisplayBuyBouton's last word
};
