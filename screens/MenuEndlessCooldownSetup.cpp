/*
 * Joins the endless mode's existing timer to a countdown card on the menu's endless page. It first
 * finds the timer, the page's holder and the start button, then builds the card beneath that
 * button and hands the timer the objects it has to drive. The skip button is optional and gets its
 * reward component here. The last call brings the display in line with the timer's present state.
 */
#include "screens/MenuEndlessCooldownSetup.h"

#include "flow/LevelManager_IDLE.h"
#include "monetization/NativeAdManger.h"
#include "monetization/RewardedENDLESS_ENDChrono.h"
#include "monetization/TimerRewarded.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"
#include "screens/UIController.h"

namespace {

using namespace menu_ui;

// The endless start button's purple, dimmed: the same place, plainly not pressable.
constexpr glm::vec4 kCooldownColor{0.27f, 0.2f, 0.4f, 1.f};

}  // namespace

void WireEndlessCooldown(mb::SceneManager& scenes, UIController* ui, LevelManager_IDLE* levels) {
  Menu_PANEL* menu = ui ? ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN) : nullptr;
  // The cast gives null when the level manager's timer is of another kind, which is handled like a
  // missing one.
  auto* timer = levels ? dynamic_cast<TimerRewarded*>(levels->timerEndLess.get()) : nullptr;
  mb::GameObject* page = menu ? menu->ENDLESS_SubPanel.get() : nullptr;
  mb::Transform* holder = page ? page->transform().find("EndlessHolder") : nullptr;
  mb::Transform* run = holder ? holder->find("endless") : nullptr;
  // Checked before anything is created, so a failed lookup leaves the page as it was.
  if (!timer || !holder || !run) {
    mb::log::error("Endless cool-down: no timer or no endless start button, the countdown is not shown");
    return;
  }
  mb::SceneManager::BuildScope scope(scenes);

  // Under the start button, in its place: the start button covers it while there is no wait.
  mb::GameObject* card = Fill(scenes, "EndlessCooldown", &holder->gameObject());
  // First among its siblings, the card is drawn before the start button and so lies under it.
  card->transform().setSiblingIndex(0);
  mb::UiImage* plate = card->addComponent<mb::UiImage>();
  plate->setSprite("panel");
  plate->color = kCooldownColor;
  Image(scenes, "Hourglass", card, "hourglass", kWhite, {0.5f, 1.f}, {0.f, -20.f}, {64.f, 64.f})
      ->setRaycastTarget(false);
  Label(scenes, "Label", card, "Cooling Down", 34.f, kWhite, {0.5f, 1.f}, {0.f, -88.f}, {230.f, 44.f});
  mb::Text* countdown =
      Label(scenes, "Countdown", card, "00:00", 54.f, kGold, {0.5f, 0.f}, {0.f, 16.f}, {230.f, 66.f});

  // These assignments replace the timer's lists, so objects it held before are dropped.
  timer->timerText = {countdown};
  timer->readyTimer = {&run->gameObject()};
  if (mb::GameObject* skip = menu->obj_adEndLess.get()) {
    RewardedENDLESS_ENDChrono* button = skip->addComponent<RewardedENDLESS_ENDChrono>();
    button->timerEndLess = timer;
    timer->ButtonReward = {skip};
    // Readiness is asked for at each call, as an ad may load or run out while the menu is open; no
    // ad manager means not ready.
    timer->rewardReady = [] {
      const NativeAdManger* ads = NativeAdManger::Instance();
      return ads && ads->IsAdReady(RewardedENDLESS_ENDChrono::kPlacement);
    };
  }
  timer->DisplayChrono(timer->running());
}
