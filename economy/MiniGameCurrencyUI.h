#pragma once
// The reward of a result screen: shows the pending coins and pays them into the balance.
// This form has the plain collect only; the multiplier wheel builds on it.
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class MiniGameCurrencyUI : public mb::Component {
 public:
  static constexpr float kCollectSeconds = 1.f;  // the coins' count-down into the balance
  static constexpr float kRestartDelay = 2.f;    // from the collect to the reload

  mb::Ref<mb::GameObject> buttonNormalCollect;
  mb::Ref<mb::Text> normalCurrency;
  float basicAmount = 0.f;
  // After an endless run the collect asks for the "level_fail" interstitial, after a won
  // level for "level_win".
  bool endlessRun = false;
  bool collected = false;
  bool restartAsked = false;

  void Init(float normalAmount);
  void CollectCurrencyNormal();
  void RestartLevel();
};
