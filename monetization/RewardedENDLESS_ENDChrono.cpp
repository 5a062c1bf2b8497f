/*
 * Trades a video for the end of a running timer. Offered decides whether the button shows each
 * time EnableButton is called; a click refreshes that state, then gives the ad manager a callback
 * that stops the timer.
 */
#include "monetization/RewardedENDLESS_ENDChrono.h"

#include "monetization/NativeAdManger.h"
#include "platform/log.h"

bool RewardedENDLESS_ENDChrono::Offered(const Timer* timer) {
  if (!timer || !timer->running()) return false;
  const NativeAdManger* ads = NativeAdManger::Instance();
  return ads && ads->IsAdReady(kPlacement);
}

void RewardedENDLESS_ENDChrono::EnableButton() {
  if (Offered(timerEndLess.get()))
    RewardedButton::EnableButton();
  else
    DisableButton();
}

void RewardedENDLESS_ENDChrono::CollectReward() {
  EnableButton();
  if (!timerEndLess) {
    mb::log::error("RewardedENDLESS_ENDChrono : no endless timer to stop");
    return;
  }
  // The callback captures the timer and not this button, so the cool-down still stops if the
  // button is gone when the video ends.
  mb::Ref<Timer> timer = timerEndLess;
  NativeAdManger* ads = NativeAdManger::Instance();
  if (!ads) return;  // said by the accessor
  ads->OpenAd(kPlacement, [timer] {
    if (Timer* t = timer.get()) t->StopChrono();
  });
}
