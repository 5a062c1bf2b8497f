/*
 * Pays a set number of coins for a click. The scene start settles the amount and its label before
 * the base class registers the button. A click then passes three checks, for the timer, the coin
 * manager and the amount, and the timer starts only after the coins are added, so a refused click
 * costs no waiting.
 */
#include "monetization/RB_FreeCurrency.h"

#include <algorithm>
#include <string>

#include "economy/CurrencyManager.h"
#include "economy/Timer.h"
#include "field/UnitsManager.h"
#include "platform/log.h"

void RB_FreeCurrency::SceneStart() {
  // The larger value wins: with 100 set, a unit price of 250 makes the gift 250, while a price of
  // 60 leaves it at 100.
  if (amountFromUnitPrice)
    if (const UnitsManager* units = UnitsManager::instance.get())
      CoinRewardAmount = std::max(CoinRewardAmount, units->currentPriceUnit);
  DisplayAmount();
  RewardedButton::SceneStart();
}

void RB_FreeCurrency::DisplayAmount() {
  if (mb::Text* text = RewardAmountDisplayer.get()) text->setText("+" + std::to_string(CoinRewardAmount));
}

void RB_FreeCurrency::EnableButton() {
  if (const Timer* timer = cooldown.get(); timer && timer->running()) {
    DisableButton();
    return;
  }
  RewardedButton::EnableButton();
}

void RB_FreeCurrency::CollectReward() {
  EnableButton();
  Timer* timer = cooldown.get();
  // EnableButton has only hidden the button by now, so the running timer must also stop the
  // payment here.
  if (timer && timer->running()) {
    mb::log::info("Free coins not given: the gift's cool-down is still running");
    return;
  }
  CurrencyManager* coins = CurrencyManager::Instance.get();
  if (!coins) {
    mb::log::error("Free coins not given: no coin manager in the scene");
    return;
  }
  if (CoinRewardAmount <= 0) {
    mb::log::errorf("Free coins not given: the amount {} is not positive", CoinRewardAmount);
    return;
  }
  coins->AddCurrency(static_cast<float>(CoinRewardAmount), 0.f);
  if (timer) timer->StartChrono();
}
