#pragma once
// The reward of a result screen: the pending coins paid into the balance, plainly or through
// the multiplier wheel. A needle sweeps once across a dial of zones (×2 … ×5); the rewarded
// collect stops it and, after a rewarded video (free on the first levels), pays the amount
// times the zone under the needle. Either way the scene reloads two seconds later.
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ease.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class MiniGameCurrencyUI : public mb::Component {
 public:
  // The zones of one multiplier, each (upper bound, lower bound) in degrees.
  struct multiplicatorAngle {
    std::vector<glm::vec2> angle;
    float multiplicator = 1.f;
  };

  static constexpr float kCollectSeconds = 1.f;    // the coins' count-down into the balance
  static constexpr float kRestartDelay = 2.f;      // from the collect to the reload
  static constexpr float kPlainLateSeconds = 3.f;  // after delayCollectDisplay, the plain button grows in
  static constexpr float kPlainGrowSeconds = 0.2f;
  static constexpr float kPlainScale = 0.8f;  // the late plain button stays smaller than the rewarded one
  static constexpr int kFreeLevels = 3;       // up to this level the multiplied collect is free

  mb::Ref<mb::GameObject> buttonNormalCollect;
  mb::Ref<mb::Text> normalCurrency;
  mb::Ref<mb::GameObject> buttonRewardedCollect;
  mb::Ref<mb::Button> buttonRewarded;
  mb::Ref<mb::Text> rewardedCurrency;  // may be absent
  float basicAmount = 0.f;
  float currentMultiplicator = 1.f;
  mb::TweenHandle idScaleRewardedText;
  mb::TweenHandle idMoveNeedle;
  mb::Ref<mb::Transform> pivotNeedle;  // may be absent
  glm::vec2 rangeAngle{85.f, -85.f};
  float currentAngle = 0.f;
  float timeNeedleMove = 3.f;
  mb::Ease easeMoveNeedle = mb::Ease::InOutSine;
  mb::Ref<mb::GameObject> indicatorBonus;
  mb::Ref<mb::GameObject> adIcon;
  mb::Ref<mb::UiImage> arrowIcon;
  std::vector<multiplicatorAngle> listMultiplicator;
  float delayCollectDisplay = 1.f;

  // The dial with its needle; hidden when there is no wheel (only the plain button).
  mb::Ref<mb::GameObject> dial;
  // After an endless run the plain collect asks for the "level_fail" interstitial, after a
  // won level for "level_win".
  bool endlessRun = false;
  // The level the reward was earned on, set by the result screen before Init: the level won
  // (the progression has already moved on to the next one) or the level of the endless run.
  int levelNumber = 0;
  bool wheelRunning = false;  // the wheel was started by the last Init
  bool collected = false;
  bool restartAsked = false;
  // The multiplier the coins were paid with: 1 for the plain collect.
  float collectedMultiplicator = 1.f;
  // Called with the needle's angle whenever it moves, so the look can follow it.
  std::function<void(float)> onNeedleMoved;
  // What follows the collection instead of the next attempt's scene load (the won level's
  // gift gauge, which goes on to the next attempt itself); empty: the scene reloads.
  std::function<void()> nextAttempt;

  static constexpr glm::vec4 kArrowWithAd{1.f, 0.84f, 0.25f, 1.f};  // yellow
  static constexpr glm::vec4 kArrowFree{0.95f, 0.27f, 0.22f, 1.f};  // red

  void Init(float normalAmount);
  void CollectCurrencyNormal();
  void CollectCurrencyRewarded();
  // The rewarded control held down / let go: the needle's sweep pauses / runs on.
  void PressReward();
  void ContinueReward();
  void RestartLevel();

  // The multiplier of the zones at `angle`: strict bounds, later entries win, 1 outside.
  static float MultiplierAt(const std::vector<multiplicatorAngle>& zones, float angle);
  // The word before "倍领取": 2 双, 3 三, 4 四, 5 五, anything else 双.
  static std::string_view MultiplierWord(float multiplier);

 private:
  void StartWheel();
  void UpdateNeedle();
  void OfferPlainButton();
  void Reward();
  void ShowPlainButton(bool grow);
};
