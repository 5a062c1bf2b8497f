/*
 * Runs one call-to-action screen's appearance and disappearance, with sound, vibration and pop-in
 * tweens. Display is the entry the manager calls, and it also covers or gives back the push ad;
 * the close button goes back through the manager, which calls Display again to hide.
 */
#include "monetization/CTAScreen.h"

#include "monetization/NativeAdManger.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "settings/SoundManager.h"
#include "settings/VibrationManager.h"

void CTAScreen::Display(bool display, bool inShop, float buttonDelay) {
  NativeAdManger* ads = NativeAdManger::Instance();
  if (display) {
    isInShop = inShop;
    ShowScreen(buttonDelay);
    if (ads) ads->ClosePushView();
  } else {
    HideScreen();
    if (ads) ads->OpenPushView();
  }
}

void CTAScreen::ShowScreen(float buttonDelay) {
  // InitCTA must run before dontShow is read, since it is where a subclass sets the veto.
  InitCTA();
  if (dontShow) return;
  gameObject().setActive(true);
  SoundManager::Play("ClosePanel");
  VibrationManager::VibrateMedium();
  if (mb::GameObject* pop = window.get()) {
    mb::Transform& w = pop->transform();
    // A tween left from an earlier showing would fight the new one over the scale.
    engine().tweens().kill(&w);
    w.setLocalScale(glm::vec3(0.f));
    engine().tweens().scale(w, 1.f, kWindowPopSeconds).setEase(mb::Ease::OutBack);
  }
  mb::GameObject* exit = ExitButton.get();
  if (!exit) return;
  mb::Transform& t = exit->transform();
  engine().tweens().kill(&t);
  if (buttonDelay > 0.f) {
    t.setLocalScale(glm::vec3(0.f));
    // With a delay of 2, the button stays at scale 0 for 2 seconds and is full size at about 2.2.
    engine().tweens().scale(t, 1.f, kExitGrowSeconds).setEase(mb::Ease::OutBack).setDelay(buttonDelay);
  } else {
    t.setLocalScale(glm::vec3(1.f));
  }
}

void CTAScreen::HideScreen() {
  gameObject().setActive(false);
  SoundManager::Play("ClosePanel");
  VibrationManager::VibrateMedium();
}

void CTAScreen::Exit() { ExitCTA(); }

void CTAScreen::ExitCTA() {
  // Going through the manager also clears currentCTADisplay, which a direct HideScreen would leave
  // set.
  if (CTAManager* manager = CTAManager::Instance.get())
    manager->DisplayCTA(ScreenIdentifier, false, isInShop, false);
  else
    HideScreen();  // no manager: the screen still goes away
}
