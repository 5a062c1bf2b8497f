/*
 * Opens and closes a pop-up: active state, sound, haptic and a 0.2 s scale tween. On opening, the
 * virtual InitPopUP runs last, when the object is already active, so a subclass can fill itself
 * there.
 */
#include "screens/PopUP.h"

#include "monetization/NativeAdManger.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "settings/SoundManager.h"
#include "settings/VibrationManager.h"

mb::Transform& PopUP::AnimatedPart() const {
  if (mb::Transform* element = PopUp_Element.get()) return *element;
  return transform();
}

void PopUP::Display(bool display) {
  mb::TweenManager& tweens = engine().tweens();
  mb::Transform& part = AnimatedPart();
  NativeAdManger* ads = NativeAdManger::Instance();
  // Only a change of state moves the push ad's counter, so it never drifts.
  const bool wasShown = gameObject().activeSelf();
  if (display) {
    gameObject().setActive(true);
    if (ads && !wasShown) ads->ClosePushView();
    if (!differentSound) SoundManager::Play("OpenPanel");
    // An unfinished closing tween would go on shrinking the part, so it is killed before the scale
    // restarts from zero.
    tweens.kill(&part);
    part.setLocalScale(glm::vec3(0.f));
    tweens.scale(part, 1.f, 0.2f).setEase(mb::Ease::OutBack);
    VibrationManager::VibrateMedium();
    InitPopUP();
    return;
  }
  gameObject().setActive(false);
  if (ads && wasShown) ads->OpenPushView();
  if (!differentSound) SoundManager::Play("ClosePanel");
  VibrationManager::VibrateMedium();
  tweens.kill(&part);
  tweens.scale(part, 0.f, 0.2f).setEase(mb::Ease::InBack);
}
