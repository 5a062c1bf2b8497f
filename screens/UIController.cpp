/*
 * Keeps the list of screen panels and decides which of them is shown. Callers name a panel;
 * GetPanelIndex finds it in UIPanels, and the show methods activate it, hide the others on request
 * and record it in screenHistory, which ShowPreviousPanel walks back through. A second job is the
 * safe area: a changed bottom offset only sets a flag, and the next Update moves the ScreenOffset
 * rectangle. The long tail of methods passes game events on to the menu, gameplay, game over or
 * success panel, so callers need not know those classes.
 */
#include "screens/UIController.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "screens/GameOver_PANEL.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/Menu_PANEL.h"
#include "screens/Success_PANEL.h"

void UIController::Awake() {
  Instance = this;
  // Clears the flash to transparent white, so an overlay left visible in the scene does not cover
  // the first frames.
  if (mb::UiImage* flash = FlashImage.get()) flash->color = {1.f, 1.f, 1.f, 0.f};
  // Panels added before the controller woke (AddPanel during the scene's build) are already
  // registered; every other listed panel is registered now.
  for (auto& panel : UIPanels) {
    // Empty slots in the list are allowed and skipped.
    if (!panel) continue;
    auto it = listUI.find(panel->PanelName);
    // The same panel under its own name is no conflict. A different panel under that name falls
    // through to emplace, which fails and logs.
    if (it != listUI.end() && it->second.get() == panel.get()) continue;
    if (!listUI.emplace(panel->PanelName, panel).second)
      mb::log::error("[UIController] Two panels are named " + std::string(panelNameText(panel->PanelName)));
  }
}

// Passing the stored value back in keeps an offset set before Start, and it schedules the first
// safe-area update even when that offset is unchanged.
void UIController::Start() { SetScreenBottomOffset(lastBottomOffsetPIXELS); }

// However often the offset is set within a frame, the rectangle is recomputed once.
void UIController::Update() {
  if (scheduleUpdateOffset) UpdateScreenOffset();
}

// Clears the shared pointer only if it still points here, so a controller that has since taken
// over stays registered.
void UIController::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// Usable before or after Awake, which skips panels already registered here. On a duplicate name
// the panel still joins UIPanels, while listUI keeps the earlier one.
void UIController::AddPanel(UIPanel& panel) {
  panel.PanelCanvasGroup();
  UIPanels.emplace_back(&panel);
  if (!listUI.emplace(panel.PanelName, &panel).second)
    mb::log::error("[UIController] Two panels are named " + std::string(panelNameText(panel.PanelName)));
}

// ---------------------------------------------------------------- panels

int UIController::GetPanelIndex(UIPanelName name) const {
  // Searches from the end, so of two panels with the same name the one listed last is found. Null
  // entries are passed over, and -1 means no match.
  for (int i = static_cast<int>(UIPanels.size()) - 1; i >= 0; --i) {
    const UIPanel* p = UIPanels[static_cast<size_t>(i)].get();
    if (p && p->PanelName == name) return i;
  }
  return -1;
}

// Shows a panel with its animation. An unknown name is logged by FoundPanelIndex and changes
// nothing, neither the visible panels nor the history.
void UIController::ShowPanel(UIPanelName name, bool HideOtherPanels) {
  const int index = FoundPanelIndex(name);
  if (index == -1) return;
  UIPanel* panel = UIPanels[static_cast<size_t>(index)].get();
  // The object may be inactive, so it is switched on before Show runs on it.
  panel->gameObject().setActive(true);
  // The panel being shown is left out of the loop; otherwise its hide and show animations would
  // compete.
  if (HideOtherPanels)
    for (auto& other : UIPanels)
      if (other && other.get() != panel) other->Hide(AnimationDuration);
  // A panel already on top is not added again: showing A, B, B leaves A, B, so one step back leads
  // to A and not to B once more.
  if (screenHistory.empty() || screenHistory.back().get() != panel) screenHistory.emplace_back(panel);
  panel->Show(AnimationDuration);
}

// Does the same as ShowPanel without animation.
void UIController::ShowPanelInstantly(UIPanelName name, bool hideOtherPanels) {
  const int index = FoundPanelIndex(name);
  if (index == -1) return;
  UIPanel* panel = UIPanels[static_cast<size_t>(index)].get();
  panel->gameObject().setActive(true);
  // This loop hides the requested panel too, so ShowInstantly has to stay after it.
  if (hideOtherPanels)
    for (auto& p : UIPanels)
      if (p) p->HideInstantly();
  if (screenHistory.empty() || screenHistory.back().get() != panel) screenHistory.emplace_back(panel);
  panel->ShowInstantly();
}

// Used by the calls that take a name, so a missing panel is logged once here and they only need to
// test for -1.
int UIController::FoundPanelIndex(UIPanelName name) const {
  const int index = GetPanelIndex(name);
  if (index == -1) mb::log::error("[UIController] Panel not found : " + std::string(panelNameText(name)));
  return index;
}

void UIController::HidePanel(UIPanelName name) {
  if (const int index = FoundPanelIndex(name); index != -1) HidePanel(index);
}

// An index out of range or an empty slot is ignored without a log. Hiding does not touch
// screenHistory, so TopPanelName still returns a panel hidden this way.
void UIController::HidePanel(int index) {
  if (index < 0 || index >= static_cast<int>(UIPanels.size())) return;
  if (UIPanel* p = UIPanels[static_cast<size_t>(index)].get()) p->Hide(AnimationDuration);
}

void UIController::HidePanelInstantly(UIPanelName name) {
  if (const int index = FoundPanelIndex(name); index != -1) HidePanelInstantly(index);
}

// Follows the same rules as HidePanel by index, without the animation.
void UIController::HidePanelInstantly(int index) {
  if (index < 0 || index >= static_cast<int>(UIPanels.size())) return;
  if (UIPanel* p = UIPanels[static_cast<size_t>(index)].get()) p->HideInstantly();
}

// Goes one step back: with a history of A, B it drops B and shows A. The first panel is never
// dropped, since at least two entries are required.
void UIController::ShowPreviousPanel() {
  if (screenHistory.size() < 2) {
    mb::log::warn("Not enough screens in history");
    return;
  }
  screenHistory.pop_back();
  // The target is already the last entry, so ShowPanel does not add it again; it also hides the
  // panel just left. If the target has been destroyed, nothing is shown.
  if (UIPanel* top = screenHistory.back().get()) ShowPanel(top->PanelName, true);
}

void UIController::ShowPreviousPanelInstantly() {
  if (screenHistory.size() < 2) {
    mb::log::warn("Not enough screens in history");
    return;
  }
  screenHistory.pop_back();
  // Same step as above, using the variant that switches without animation.
  if (UIPanel* top = screenHistory.back().get()) ShowPanelInstantly(top->PanelName, true);
}

// Tells what was shown last, not what is visible. UNDEFINED covers both an empty history and a
// last panel that no longer exists.
UIPanelName UIController::TopPanelName() const {
  if (screenHistory.empty()) return UIPanelName::UNDEFINED;
  const UIPanel* top = screenHistory.back().get();
  return top ? top->PanelName : UIPanelName::UNDEFINED;
}

void UIController::ShowCashOverlay() {
  mb::CanvasGroup* overlay = CashOverlay.get();
  if (!overlay) return;
  // Ends a fade still in progress, so a quick hide and show do not pull the alpha in two
  // directions; the new fade starts from the current value.
  engine().tweens().kill(overlay);
  engine().tweens().fade(*overlay, 1.f, AnimationDuration).setEase(AnimationEase).setUpdate(true);
}

void UIController::HideCashOverlay() {
  mb::CanvasGroup* overlay = CashOverlay.get();
  if (!overlay) return;
  engine().tweens().kill(overlay);
  // Only the alpha goes to 0; the overlay's object stays active. Unscaled time lets the fade
  // finish while the game is paused.
  engine().tweens().fade(*overlay, 0.f, AnimationDuration).setEase(AnimationEase).setUpdate(true);
}

// Jumps to opaque white and fades out over FlashDuration. A flash during a flash restarts at full
// strength, because the running fade is killed first.
void UIController::Flash() {
  mb::UiImage* flash = FlashImage.get();
  if (!flash) {
    mb::log::error("Can't flash because FlashImage is null");
    return;
  }
  engine().tweens().kill(flash);
  flash->gameObject().setActive(true);
  flash->color = {1.f, 1.f, 1.f, 1.f};
  // Unlike the cash overlay's fades, this one does not ask for unscaled time. The image's object
  // stays active afterwards, fully transparent.
  engine().tweens().fade(*flash, 0.f, FlashDuration).setEase(FlashEase);
}

// ---------------------------------------------------------------- safe area

float UIController::ReferenceHeight() const {
  // Takes the height from the canvas that holds ScreenOffset, and falls back to 1920 when there is
  // no rectangle or no canvas above it.
  const mb::RectTransform* offset = ScreenOffset.get();
  const mb::Canvas* canvas = offset ? offset->gameObject().getComponentInParent<mb::Canvas>() : nullptr;
  return canvas ? canvas->referenceResolution.y : 1920.f;
}

void UIController::SetScreenBottomOffset(float pixels) {
  if (!ScreenOffset) {
    mb::log::error("[UIController] The ScreenOffset rectangle is not set");
    return;
  }
  // Only marks the work; the anchors change in the next Update.
  scheduleUpdateOffset = true;
  lastBottomOffsetPIXELS = pixels;
  const float screenHeight = static_cast<float>(engine().screen().height());
  // Turns screen pixels into canvas units: 120 pixels on a screen 2400 high, with a reference
  // height of 1920, give 120 / 2400 * 1920 = 96.
  lastBottomOffset = pixels / screenHeight * ReferenceHeight();
}

void UIController::UpdateScreenOffset() {
  // Cleared before the check below, so a missing rectangle is logged once per request and not in
  // every frame.
  scheduleUpdateOffset = false;
  mb::RectTransform* offset = ScreenOffset.get();
  if (!offset) {
    mb::log::error(" SCREEN OFFSET NOT FOUND");
    return;
  }
  // The screen's safe area is top-down (y from the top edge); anchors count from the bottom.
  const mb::Screen& screen = engine().screen();
  // Converted to floats, so the divisions below give fractions instead of being cut to whole
  // numbers.
  const glm::vec2 size(screen.size());
  const glm::vec4 safe(screen.safeArea());
  // Example: on a screen 2400 high, a safe area starting at y = 100 and 2200 high leaves 2400 -
  // 2300 = 100 pixels below it. With no extra offset the anchors then run from 100 / 2400 to 2300
  // / 2400.
  const float bottom = size.y - (safe.y + safe.w);
  // The extra offset enters only the lower anchor, so it raises the bottom edge and leaves the top
  // where the safe area ends.
  offset->setAnchors({safe.x / size.x, (bottom + lastBottomOffset) / size.y},
                     {(safe.x + safe.z) / size.x, (bottom + safe.w) / size.y});
}

// ---------------------------------------------------------------- presenter operations

void UIController::InitRoadMap(WorldScript* scriptWorld, int indexLevel, const std::string& nextLevelSprite) {
  // Like the methods after it, this only forwards: when PanelAs finds no such panel the call is
  // dropped without a log. None of them shows the panel or changes the history.
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN))
    p->InitRoadMap(scriptWorld, indexLevel, nextLevelSprite);
}
void UIController::DisplayTuToMenuStep(int step) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayTuToMenuStep(step);
}
// Despite the general name, this reaches only the menu's DisplayBuyBouton.
void UIController::DisplayButtonMenu(bool display) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayBuyBouton(display);
}
void UIController::DisplayEndlessButton(bool display) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayEndLessButton(display);
}
void UIController::DisplayUpgradeHeroButton(bool display) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayUpgradeHeroButton(display);
}
void UIController::DisplayNotifUpgradeHero(int countNotif) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayNotifUpgradeHero(countNotif);
}
void UIController::DisplayEndLessScreen() {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayEndless();
}
// Ends up in the menu's DisplayNotificationAskPanel, so look there for what is switched.
void UIController::DisplayNotificationEndLess(bool display) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayNotificationAskPanel(display);
}
void UIController::CheckCanBuy(bool canBuy, bool placeAvailable, bool justBought) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN))
    p->CheckCanBuy(canBuy, placeAvailable, justBought);
}
void UIController::UnlockUnitPopUP(const UnitTemplate& unit) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayPopUpNewUNIT(unit);
}
void UIController::ShakeButtonBuy() {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->ShakeButtonBuy();
}
void UIController::DisplayPopUPWorld(WorldScript& scriptWorld, bool maxReach) {
  if (auto* p = PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) p->DisplayPopUPWorld(scriptWorld, maxReach);
}

// From here on the calls go to the gameplay panel. Hiding the tutorial is done by running its
// TutoInit.
void UIController::HideTutoGamePlay() {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->TutoInit();
}
void UIController::DisplayTutoGamePlay(int step, bool display) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->DisplayTuto(step, display);
}
void UIController::InitNukeButton(int killNeeded) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->InitNukeButton(killNeeded);
}
void UIController::InitNukeButtonEndLess(int max) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->InitNukeButtonEndLess(max);
}
void UIController::EditNukeButton() {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->EditNukeButton();
}
void UIController::StartBackNukeCount() {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->StartBackNukeCount();
}
void UIController::SetNukeAvailable() {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->SetNukeAvailable();
}
void UIController::SetNukeButton(bool available, bool clickNuke) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->SetNuke(available, clickNuke);
}
void UIController::DisplayNukeButton(bool display) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->DisplayNukeButton(display);
}
void UIController::DisplayInfoNuke() {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->DisplayNukeInfo();
}
void UIController::InitBonusInGame() {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->InitBonusInGame();
}
void UIController::InitEndLess() {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->InitEndless();
}
void UIController::InitJauge(int countUnits) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->InitJauge(countUnits);
}
void UIController::EditJauge(int currentCount) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->EditJauge(currentCount);
}
void UIController::DisplayBestEndless() {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->DisplayBestEndless();
}
void UIController::InitBossLife(float fillAmount) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->InitBossLife(fillAmount);
}
void UIController::EditBossLife(float fillAmount) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->EditBossLife(fillAmount);
}
void UIController::StartChronoBoss(float timerBoss) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->StartChronoBoss(timerBoss);
}
// Only the speed's name is passed on; the panel does not receive the rest of the TypeSpeed.
void UIController::SetSpeedButton(const GameManager_Game::TypeSpeed& speed) {
  if (auto* p = PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)) p->SetSpeedButton(speed.nameSpeed);
}

// Prepares the panel's contents only; making it visible takes a separate ShowPanel call.
void UIController::InitGameOver() {
  if (auto* p = PanelAs<GameOver_PANEL>(UIPanelName::GAME_OVER)) p->InitGameOver();
}
void UIController::InitSuccessScreen() {
  if (auto* p = PanelAs<Success_PANEL>(UIPanelName::LEVEL_SUCCESS)) p->InitSuccessPanel();
}
