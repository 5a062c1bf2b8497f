#pragma once
// Mystery gifts: hats of the shop hidden from its grid until won. A gauge fills one step per
// won level; every totalStepsToGetGift levels it is full and the gift can be opened after a
// rewarded video, which hands over the first mystery hat still locked (catalogue order),
// equips it on the whole army and reveals it in the shop.
#include <string>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "settings/SceneSingleton.h"

class MysteryItemPannel;
class ShopItem_Spawnable;

class MysteryManager : public SceneSingleton<MysteryManager> {
 public:
  static constexpr const char* LAST_GIFT_INDEX_COUNT = "LastGiftIndex";
  // The gauge's light pulses while it fills (seconds between two).
  static constexpr float kGaugeHapticPeriod = 0.2f;

  mb::Ref<mb::Transform> _mysteryGiftHolder;  // the stand the won hat is shown on
  mb::Ref<::MysteryItemPannel> MysteryItemPannel;
  int totalStepsToGetGift = 5;       // levels per gift
  float mysteryAnimationTime = 1.f;  // seconds of the gauge's fill
  int currentLevel = 0;              // the level number the gauge is for
  int currentMysteryGiftIndex = 0;   // stored "LastGiftIndex" + 1
  float giftUnlockedPercentage = 0.f;

  // The mystery hats still locked.
  int totalMysteryGiftCount() const;
  // The level number the gauge goes by: the one just won while its success screen is up
  // (the progression has already stored the next), else the one being played.
  static int GaugeLevel();
  // The gauge's steps for level number `level`: 1 .. steps, full on every steps-th level.
  static int GaugeSteps(int level, int steps);

  // The gauge over the screen on display, moving from the last level's step to this one's.
  void DisplayMysteryPanel();
  // The same over a cleared screen, filling to `openPercentage`.
  void DisplayMysteryPanel(float openPercentage);
  // The rewarded video was watched: the opening plays and the gift's index is stored.
  void UnlockMysteryGift();
  // The end of the opening: the hat is unlocked, equipped, revealed in the shop and put on the stand.
  void OnGiftOpenedSequenceEnded();
  // A light pulse now and every `frequency` seconds, for `duration` seconds.
  void LaunchLoopingVibrations(float duration, float frequency);
  // Continue and no-thanks: on to the next level, as the success screen did before the gauge.
  void ContinueToNextLevel();

  // The panel is on screen.
  bool PanelOpen() const;
  // The hat handed over by the last opening (null before one, or when nothing was left).
  ShopItem_Spawnable* LastGift() const { return lastGift_.get(); }

 protected:
  void OnDestroy() override;

 private:
  void Display(bool hideOthers, const float* openPercentage);
  void PlayMysterySuccessAnimation();
  mb::Ref<ShopItem_Spawnable> lastGift_;
  mb::TweenHandle gauge_;
};
