/*
 * Drives what the menu shows by switching its already built parts on and off; the parts are weak
 * references, and a missing one is skipped. Game code calls in with its answers (can a unit be
 * bought, which tutorial step is due, which page is open) and the methods turn these into visible
 * buttons, colours and tweens. Two flags carry state between calls: endLessDisplay picks the page
 * and the top display, and buttonsShown_ records whether the buttons are hidden for a carried
 * unit. The tutorial layer depends on that flag and on open windows, so its visibility is worked
 * out again after such changes and once per frame.
 */
#include "screens/Menu_PANEL.h"

#include "field/FieldManager.h"
#include "field/Tuto_Merge.h"
#include "flow/GameManager_Game.h"
#include "flow/GlobalDate.h"
#include "flow/LevelManager_IDLE.h"
#include "hero/HeroUpgradeUI.h"
#include "monetization/NativeAdManger.h"
#include "monetization/RewardedENDLESS_ENDChrono.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "platform/storage.h"
#include "screens/MenuWidgets.h"
#include "screens/POPUP_NewUnit.h"
#include "screens/PopUP_NewWorld.h"
#include "screens/PopUP_Reward.h"
#include "screens/RoadMapInWorld.h"
#include "settings/StoreFlags.h"
#include "settings/VibrationManager.h"

namespace {

using menu_ui::SetShown;

// Resolves the reference and passes the pointer on to the menu_ui version, which ignores null, so
// callers need no check for parts that were not built.
void SetShown(const mb::Ref<mb::GameObject>& go, bool shown) { SetShown(go.get(), shown); }
// For references to components: the whole object carrying the component is switched, not the
// component alone.
template <class T>
void SetShown(const mb::Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject().setActive(shown);
}

// Counts as not ready when there is no ad manager, which keeps the rewarded button hidden.
bool AdReady(std::string_view placement) {
  const NativeAdManger* ads = NativeAdManger::Instance();
  return ads && ads->IsAdReady(placement);
}

// Tab colours for the page shown and the other one; DisplayEndless and BackToNormalAfterEndless
// swap them.
constexpr glm::vec4 kTabLit{0.96f, 0.55f, 0.16f, 1.f};
constexpr glm::vec4 kTabDim{0.3f, 0.33f, 0.4f, 1.f};

// A refused purchase's text starts this far (canvas units) above the buy button's top edge:
// over the rewarded button's place (14 above the button, 90 tall) with a small gap.
constexpr float kTipAboveBuy = 124.f;

}  // namespace

// --- showing and hiding

void Menu_PANEL::ShowCommon() {
  // The push view is opened on showing the menu; DisplaySetting closes it while the settings are
  // up and opens it again afterwards.
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->OpenPushView();
  GlobalDate::gameState = GlobalDate::GameState::HOME;
}

void Menu_PANEL::ShowInstantly() {
  // endLessDisplay outlives hiding the menu, so a menu left on the endless page comes back without
  // the road map.
  if (roadMap && !endLessDisplay) SetShown(roadMap, true);
  SetShown(modalLayer, true);
  UIPanel::ShowInstantly();
  ShowCommon();
  // The banner is opened only on this instant path; the animated Show leaves it alone.
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->OpenBanner();
}

void Menu_PANEL::Show(float animDuration) {
  if (roadMap && !endLessDisplay) SetShown(roadMap, true);
  SetShown(modalLayer, true);
  UIPanel::Show(animDuration);
  ShowCommon();
}

void Menu_PANEL::HideInstantly() {
  SetShown(roadMap, false);
  // The modal layer, when there is one, lies outside the menu's own object, so hiding the panel
  // alone would leave its windows on screen.
  SetShown(modalLayer, false);
  SetShown(CounterBestScoreEndLess, false);
  UIPanel::HideInstantly();
}

void Menu_PANEL::Hide(float animDuration) {
  SetShown(roadMap, false);
  SetShown(modalLayer, false);
  SetShown(CounterBestScoreEndLess, false);
  UIPanel::Hide(animDuration);
}

// --- buying

void Menu_PANEL::DisplayBuyBouton(bool display) {
  // Stored before the call below, because UpdateTutorialCover reads it to decide whether the
  // fingers may be seen.
  buttonsShown_ = display;
  UpdateTutorialCover();
  mb::TweenManager& tweens = engine().tweens();
  for (const auto& holder : ListButtons) {
    mb::Transform* t = holder.get();
    if (!t) continue;
    // A unit can be picked up and dropped within the 0.1 seconds of the tween; without the kill,
    // the old and new tweens would pull the scale in opposite directions.
    tweens.kill(t);
    // Hiding shrinks the holder to zero rather than deactivating it, so the active flags set by
    // the tutorial steps and CheckCanBuy stay untouched.
    tweens.scale(*t, display ? 1.f : 0.f, 0.1f).setEase(display ? mb::Ease::OutBack : mb::Ease::InBack);
  }
}

void Menu_PANEL::CheckCanBuy(bool canBuy, bool placeAvailable, bool justBought) {
  // A rewarded button still on its way from an earlier purchase must not show over a newer answer.
  CancelInvoke("DisplayRewarded");
  // A full field outranks the price: even with canBuy true, both buy buttons and the price give
  // way to the "no place" text.
  if (!placeAvailable) {
    SetShown(RewardedBuyButton, false);
    SetShown(CurrencyBuyButton, false);
    SetShown(textPriceBuyUnit, false);
    SetShown(textNoPlace, true);
    return;
  }
  SetShown(CurrencyBuyButton, true);
  SetShown(textPriceBuyUnit, true);
  mb::Text* price = textPriceBuyUnit.get();
  if (canBuy) {
    SetShown(RewardedBuyButton, false);
    if (price) price->color = kPriceAffordable;
  } else {
    // Right after a purchase the rewarded button waits half a second instead of replacing the
    // answer at once; a newer call within that time cancels it at the top.
    if (justBought)
      Invoke("DisplayRewarded", 0.5f, [this] { DisplayRewarded(); });
    else
      DisplayRewarded();
    if (price) price->color = kPriceTooDear;
  }
  SetShown(textNoPlace, false);
}

// Ad readiness is asked at the moment of the call, so a delayed call uses the state after its
// wait, and a button already shown is hidden if the ad is gone.
void Menu_PANEL::DisplayRewarded() { SetShown(RewardedBuyButton, AdReady("level_up_mfzs")); }

void Menu_PANEL::UpdateTUTOButton() {
  const GameManager_Game* game = GameManager_Game::Get();
  if (!game || !game->Tuto) return;
  // During the tutorial this overrides the choice made by CheckCanBuy: the paid button is shown
  // whatever the price. A later CheckCanBuy can change it again, so the order of the two calls
  // matters.
  SetShown(CurrencyBuyButton, true);
  SetShown(RewardedBuyButton, false);
}

void Menu_PANEL::ShakeButtonBuy() {
  FieldManager* field = FieldManager::instance.get();
  // With no field to ask, a free place is assumed, so the player gets the lack-of-cash message.
  ShakeButtonBuy(field ? field->HasFreePlace() : true);
}

void Menu_PANEL::ShakeButtonBuy(bool placeAvailable) {
  mb::GameObject* buy = BuyButton.get();
  if (!buy) return;
  shakeBuy_.complete();  // a shake ends on its start, so the next one starts from rest
  // The button was refused for one of two reasons: a free place means that cash was short,
  // otherwise the roster is full.
  const EffectUP_UITemplate& effect = placeAvailable ? effectNoMoreCash : effectRoasterFull;
  mb::Transform& at = buy->transform();
  if (mb::GameObject* go =
          effect.instantiate(engine().scenes(), at.position(), at.rotation(), &transform())) {
    // The text rises from above the button row, centred on the buy button and clear of the
    // rewarded button's place over it, so that it covers no control on its way.
    mb::RectTransform* rect = go->getComponent<mb::RectTransform>();
    const mb::RectTransform* buyRect = buy->getComponent<mb::RectTransform>();
    const mb::RectTransform* menuRect = gameObject().getComponent<mb::RectTransform>();
    if (rect && buyRect && menuRect) {
      // The screen rectangles read below come from the layout pass, so it is run now to have them
      // up to date.
      mb::CanvasSystem::of(engine()).layout();
      const mb::UiRect& menuArea = menuRect->screenRect();
      const float scale = menuRect->canvasScale();
      // An empty area or a zero scale gives nothing to measure with and would divide by zero; the
      // text then stays where it was created, on the button.
      if (!menuArea.empty() && scale > 0.f) {
        const mb::UiRect& buyArea = buyRect->screenRect();
        const float x = (buyArea.center().x - menuArea.min.x) / scale;
        const float buyTop = (buyArea.min.y - menuArea.min.y) / scale;
        // Screen y grows downwards here while canvas y grows upwards, hence the minus. With the
        // menu at 0, scale 0.5 and the button's top at 700 pixels, buyTop is 1400 and the text's
        // bottom edge sits at -1276, 124 units above the button. The pivot is set after anchorAt,
        // which moves the pivot too.
        rect->anchorAt({0.f, 1.f}).setPivot({0.5f, 0.f}).setPosition({x, -(buyTop - kTipAboveBuy)});
      }
    }
    if (EffectUP* text = go->getComponent<EffectUP>()) text->PlayEffect("");
  }
  VibrationManager::VibrateHeavy();
  // The handle is kept so that the next refusal can complete this shake before reading the
  // button's position.
  shakeBuy_ = engine().tweens().shakePosition(at, 0.5f, glm::vec3(10.f), 10, 90.f);
}

// --- tutorial

void Menu_PANEL::Pulse(mb::GameObject* button, mb::TweenHandle& pulse, glm::vec3& restScale) {
  // Skipping a running pulse also protects restScale: reading the scale in mid-swing would store,
  // say, 1.07 as rest, and the button would stay too large after StopPulse.
  if (!button || pulse.isActive()) return;
  mb::Transform& t = button->transform();
  restScale = t.localScale();
  pulse = engine().tweens().scale(t, restScale * 1.1f, 0.5f).setLoops(-1, mb::LoopType::Yoyo);
}

void Menu_PANEL::StopPulse(mb::GameObject* button, mb::TweenHandle& pulse, const glm::vec3& restScale) {
  // Without a running pulse there is no stored scale worth restoring, so the closing steps 7 and 9
  // may be called even if 6 or 8 never ran.
  if (!pulse.isActive()) return;
  pulse.kill();
  // The kill may come in mid-swing, so the rest scale is put back by hand.
  if (button) button->transform().setLocalScale(restScale);
}

// Shows one step of the menu tutorial. Steps only switch what differs from the step before and so
// rely on running in order: 1 to 5 lead through buying, starting and merging, 6 and 7 open and
// close the hero upgrade hint, 8 and 9 the endless hint.
void Menu_PANEL::DisplayTuToMenuStep(int step) {
  SetShown(objTutoMenu, true);
  // The fingers live on the tutorial's layer, beside their buttons: each goes with its button.
  switch (step) {
    // Only buying is possible here: the start button goes away with its finger.
    case 1:
      SetShown(InfoBuyUnit, true);
      SetShown(FingerBuy, true);
      SetShown(startButton, false);
      SetShown(FingerStart, false);
      break;
    // The reverse of step 1: the buy button is taken away, leaving the start button as the way on.
    case 2:
      SetShown(InfoBuyUnit, false);
      SetShown(BuyButton, false);
      SetShown(FingerBuy, false);
      SetShown(FingerStart, true);
      SetShown(startButton, true);
      break;
    // A second purchase is asked for, now with the merge hint, which stays up through step 4.
    case 3:
      SetShown(InfoMerge, true);
      SetShown(BuyButton, true);
      SetShown(FingerBuy, true);
      SetShown(startButton, false);
      SetShown(FingerStart, false);
      break;
    // The start button is still hidden from step 3, so with the buy button gone too, merging is
    // the one thing left to do.
    case 4:
      SetShown(BuyButton, false);
      SetShown(FingerBuy, false);
      if (Tuto_Merge* finger = mergeFinger.get()) {
        finger->gameObject().setActive(true);
        finger->StartTutoMerge();
      }
      break;
    // The buy button is not brought back here; it stays as step 4 left it.
    case 5:
      SetShown(InfoMerge, false);
      SetShown(mergeFinger, false);
      SetShown(FingerStart, true);
      SetShown(startButton, true);
      break;
    case 6:
      SetShown(infoUpgradeHero, true);
      SetShown(boutonInfoUpgrade, true);
      Pulse(upgradeHERO_AccessButton.get(), pulseUpgradeHero_, upgradeHeroScale_);
      break;
    // Also reached from DisplayHeroUpgrade on the first press when the menu has no upgrade screen.
    case 7:
      StopPulse(upgradeHERO_AccessButton.get(), pulseUpgradeHero_, upgradeHeroScale_);
      SetShown(infoUpgradeHero, false);
      SetShown(boutonInfoUpgrade, false);
      break;
    case 8:
      Pulse(endless_AccessButton.get(), pulseEndless_, endlessScale_);
      SetShown(infoEndless, true);
      SetShown(boutonInfoEndless, true);
      SetShown(freeCoinsGift, false);
      break;
    case 9:
      StopPulse(endless_AccessButton.get(), pulseEndless_, endlessScale_);
      SetShown(infoEndless, false);
      SetShown(boutonInfoEndless, false);
      SetShown(freeCoinsGift, true);
      break;
    // An unknown number leaves tutoStepShown as it was, though the tutorial layer has already been
    // switched on above.
    default:
      return;
  }
  tutoStepShown = step;
  // A step may arrive while a window is open; this keeps its fingers from appearing over that
  // window.
  UpdateTutorialCover();
}

// Tests the state in the hierarchy, so a pop-up that is active itself but lies under a hidden
// modal layer does not count as open. Windows that were not built count as closed.
bool Menu_PANEL::ModalOpen() const {
  auto open = [](const mb::GameObject* go) { return go && go->activeInHierarchy(); };
  auto openPopUp = [](const mb::Component* c) { return c && c->gameObject().activeInHierarchy(); };
  return openPopUp(popUPWorld.get()) || openPopUp(popUp.get()) || openPopUp(PopUP_Reward_.get()) ||
         open(settingPanel.get()) || open(notificationPanel.get()) || openPopUp(panelUpgrade.get());
}

// Uses the group's alpha instead of deactivating the layer, so the parts of the current step keep
// their own states and reappear unchanged once the cover is lifted.
void Menu_PANEL::UpdateTutorialCover() {
  mb::GameObject* tuto = objTutoMenu.get();
  if (!tuto) return;
  // A window over the menu hides the tutorial rather than leave its fingers pointing through
  // the backdrop; so does carrying a unit, which hides the buttons the fingers point at.
  if (mb::CanvasGroup* group = tuto->getComponent<mb::CanvasGroup>())
    group->setAlpha(ModalOpen() || !buttonsShown_ ? 0.f : 1.f);
}

// Opening a world, unit or reward pop-up does not refresh the cover by itself; this pass at the
// end of the frame picks up those changes.
void Menu_PANEL::LateUpdate() { UpdateTutorialCover(); }

// --- pages and access buttons

void Menu_PANEL::DisplayEndLessButton(bool display) {
  SetShown(endlessOpenForm, display);
  SetShown(endlessLockedForm, !display);
  if (mb::GameObject* go = endless_AccessButton.get())
    if (mb::Button* button = go->getComponent<mb::Button>()) button->setInteractable(display);
}

void Menu_PANEL::DisplayUpgradeHeroButton(bool display) {
  SetShown(upgradeHeroOpenForm, display);
  SetShown(upgradeHeroLockedForm, !display);
  if (mb::GameObject* go = upgradeHERO_AccessButton.get())
    if (mb::Button* button = go->getComponent<mb::Button>()) button->setInteractable(display);
}

void Menu_PANEL::DisplayNotifUpgradeHero(int countNotif) { SetShown(notif_UpgradeHero, countNotif > 0); }

// Hiding clears both top displays, while showing brings back just the one that belongs to the
// current page.
void Menu_PANEL::DisplayTopInfo(bool display) {
  if (!display) {
    SetShown(CounterBestScoreEndLess, false);
    SetShown(roadMap, false);
    return;
  }
  if (endLessDisplay)
    SetShown(CounterBestScoreEndLess, true);
  else
    SetShown(roadMap, true);
}

void Menu_PANEL::DisplayEndless() {
  // Show, ShowInstantly and DisplayTopInfo read this later to choose between the road map and the
  // best score counter.
  endLessDisplay = true;
  SetShown(CounterBestScoreEndLess, true);
  if (mb::Text* best = textBestScoreEndless.get())
    if (const auto* levels = dynamic_cast<const LevelManager_IDLE*>(LevelManager::Instance.get()))
      best->setText("最高纪录：" + std::to_string(levels->BestScoreEndless));
  SetShown(roadMap, false);
  SetShown(ENDLESS_SubPanel, true);
  SetShown(NORMAL_SubPanel, false);
  // The skip is offered only while the cool-down counts down and its video is ready.
  {
    const auto* levels = dynamic_cast<const LevelManager_IDLE*>(LevelManager::Instance.get());
    SetShown(obj_adEndLess,
             RewardedENDLESS_ENDChrono::Offered(levels ? levels->timerEndLess.get() : nullptr));
  }
  if (mb::UiImage* tab = tabEndless.get()) tab->color = kTabLit;
  if (mb::UiImage* tab = tabNormal.get()) tab->color = kTabDim;
}

void Menu_PANEL::BackToNormalAfterEndless() {
  // Cleared so that the next Show brings the road map back.
  endLessDisplay = false;
  SetShown(CounterBestScoreEndLess, false);
  SetShown(roadMap, true);
  SetShown(NORMAL_SubPanel, true);
  SetShown(ENDLESS_SubPanel, false);
  if (mb::UiImage* tab = tabNormal.get()) tab->color = kTabLit;
  if (mb::UiImage* tab = tabEndless.get()) tab->color = kTabDim;
}

// --- notifications

void Menu_PANEL::DisplayNotificationAskPanel(bool display) {
  // On other devices the panel is left as it is, for showing and hiding alike, and only a log line
  // is written.
  if (mb::device::isIPhone())
    SetShown(notificationPanel, display);
  else
    mb::log::info("Need to do notification for Android");
}

void Menu_PANEL::AcceptNotification() {
  VibrationManager::VibrateMedium();
  mb::log::info("Need to do notification for Android");
  SetShown(notificationPanel, false);
}

void Menu_PANEL::RefusedNotification() {
  VibrationManager::VibrateMedium();
  mb::log::info("Need to do notification for Android");
  SetShown(notificationPanel, false);
}

// --- settings

void Menu_PANEL::DisplaySetting(bool display) {
  VibrationManager::VibrateMedium();
  NativeAdManger* ads = NativeAdManger::Instance();
  mb::Time& time = engine().time();
  // Only a change of state moves the push ad's counter, so it never drifts.
  const bool wasShown = settingPanel && settingPanel->activeSelf();
  // Closing settings that are already closed gives false here, so the push view is not opened a
  // second time; a missing panel also counts as no change.
  const bool changes = settingPanel && wasShown != display;
  if (display) {
    if (ads && changes) ads->ClosePushView();
    // The hero upgrade screen is closed first so that two windows never lie over each other.
    if (panelUpgrade && panelUpgrade->Shown()) DisplayHeroUpgrade(false);
    time.setTimeScale(0.f);
  } else {
    // Closing sets normal speed outright; a different time scale in force before the settings
    // opened is not remembered.
    time.setTimeScale(1.f);
    if (ads && changes) ads->OpenPushView();
  }
  const bool feedback = GlobalDate::channel == "vivo";
  SetShown(btnUserFeedback, feedback);
  // The window ends under its last button: no empty foot when the feedback button is away.
  if (mb::RectTransform* window = settingWindow.get())
    window->setSize(
        {window->sizeDelta().x, feedback ? settingWindowHeightWithFeedback : settingWindowHeight});
  SetShown(settingPanel, display);
  // Must follow the line above, since ModalOpen looks at whether the panel is active.
  UpdateTutorialCover();
  if (display && settingPanel) {
    // The game is paused: the panel pops in on unscaled time.
    mb::Transform* window = settingPanel->transform().find("Window");
    // Scales the inner window so that the backdrop does not grow with it; without a child of that
    // name the whole panel is scaled.
    mb::Transform& t = window ? *window : settingPanel->transform();
    // Ends a pop still running from a quick reopening, which would otherwise fight the fresh start
    // from 0.8.
    engine().tweens().kill(&t);
    t.setLocalScale(glm::vec3(0.8f));
    engine().tweens().scale(t, 1.f, 0.2f).setEase(mb::Ease::OutBack).setUpdate(true);
  }
}

void Menu_PANEL::DisplayHeroUpgrade(bool display) {
  // With a screen present, the request is left to it and the first-time flag is not touched here.
  // Without one, closing does nothing beyond refreshing the cover.
  if (HeroUpgradeUI* screen = panelUpgrade.get()) {
    screen->DisplayHeroUpgrade(display);
  } else if (display && !ReadFlag(HeroUpgradeUI::kKeyFirstTimeUpgrade, false)) {
    // Opening the upgrade screen is what the hero-upgrade step asks for: the first press ends
    // that step for good, even in a menu built without the screen.
    mb::PlayerPrefs::SetInt(HeroUpgradeUI::kKeyFirstTimeUpgrade, 1);
    DisplayTuToMenuStep(7);
  }
  UpdateTutorialCover();
}

void Menu_PANEL::OpenPrivacyPolicy() { mb::CoreService::OpenPrivacyPolicy(); }

void Menu_PANEL::OpenUserAgreement() { mb::CoreService::OpenUserAgreement(); }

// --- pop-ups and road map

void Menu_PANEL::DisplayPopUPWorld(WorldScript& scriptWorld, bool maxReach) {
  PopUP_NewWorld* world = popUPWorld.get();
  if (!world) return;
  // Filled before it is displayed, so the window does not open with the contents of an earlier
  // world.
  world->InitNewWorld(scriptWorld, maxReach);
  world->Display(true);
}

void Menu_PANEL::DisplayPopUpNewUNIT(const UnitTemplate& unit) {
  POPUP_NewUnit* newUnit = popUp.get();
  if (!newUnit) return;
  // Same order as for a new world: the unit's record goes in first, then the pop-up is displayed.
  newUnit->Init(unit.record);
  newUnit->Display(true);
}

void Menu_PANEL::DisplayRewardChoose(bool display) {
  if (PopUP_Reward* reward = PopUP_Reward_.get()) reward->Display(display);
}

void Menu_PANEL::InitRoadMap(WorldScript* scriptWorld, int indexLevel, const std::string& nextLevelSprite) {
  if (RoadMapInWorld* road = roadMap.get()) road->InitRoadMap(scriptWorld, indexLevel, nextLevelSprite);
}
