/*
 * Runs the reward screen: a needle sweeps over multiplier zones, and the player takes either the
 * plain amount or a multiple of it. Init clears the previous round and chooses between the wheel
 * and the plain button alone. While the needle moves, each step derives the current multiplier
 * from its angle, and Reward pays with the latest one. Both ways of collecting share the collected
 * flag, so a round pays once, and both hand the amount to CurrencyManager and schedule the
 * restart.
 */
#include "economy/MiniGameCurrencyUI.h"

#include <string>

#include <fmt/format.h>

#include "economy/BonusManager.h"
#include "economy/CurrencyManager.h"
#include "flow/GameManager_Game.h"
#include "monetization/NativeAdManger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace {

mb::Button* ButtonOf(const mb::Ref<mb::GameObject>& go) {
  return go ? go->getComponent<mb::Button>() : nullptr;
}

void ScaleTo(mb::GameObject* go, float scale, float seconds) {
  if (!go) return;
  mb::Transform& t = go->transform();
  // An earlier scaling of the same transform would compete with the new one.
  mb::Engine::get().tweens().kill(&t);
  mb::Engine::get().tweens().scale(t, scale, seconds);
}

}  // namespace

float MiniGameCurrencyUI::MultiplierAt(const std::vector<multiplicatorAngle>& zones, float angle) {
  // Stays 1 for an angle in no zone, which includes one exactly on a bound.
  float m = 1.f;
  for (const multiplicatorAngle& entry : zones)
    for (const glm::vec2& zone : entry.angle)
      if (zone.y < angle && angle < zone.x) {  // (upper, lower), both bounds excluded
        // The break leaves the inner loop only, so where zones of different entries overlap, the
        // later entry wins.
        m = entry.multiplicator;
        break;
      }
  return m;
}

std::string_view MiniGameCurrencyUI::MultiplierWord(float multiplier) {
  // Exact comparison works here because the needle's multiplier is copied from the zone list, not
  // calculated.
  if (multiplier == 3.f) return "三";
  if (multiplier == 4.f) return "四";
  if (multiplier == 5.f) return "五";
  return "双";
}

void MiniGameCurrencyUI::Init(float normalAmount) {
  collected = false;
  restartAsked = false;
  wheelRunning = false;
  currentMultiplicator = 1.f;
  collectedMultiplicator = 1.f;
  // Drops delayed calls left from an earlier round, a pending restart among them.
  CancelInvoke();
  idMoveNeedle.kill();

  const BonusManager* bonus = BonusManager::instance.get();
  const bool doubled = bonus && bonus->isBonusActivate(ID_Bonus::CurrencyUp);
  if (mb::GameObject* marker = indicatorBonus.get()) marker->setActive(doubled);
  // The bonus doubles the base, so it combines with the wheel: 50 coins become 100, and a zone of
  // 3 pays 300.
  if (doubled) normalAmount *= 2.f;
  basicAmount = normalAmount;
  if (mb::Text* amount = normalCurrency.get()) amount->setText(fmt::format("{}", basicAmount));

  if (mb::Button* b = buttonRewarded.get()) b->setInteractable(true);
  if (mb::Button* b = ButtonOf(buttonNormalCollect)) b->setInteractable(true);
  const NativeAdManger* ads = NativeAdManger::Instance();
  const bool adReady = ads && ads->IsAdReady("double_mfzs");
  // The wheel needs something to multiply and a way to pay it out: a loaded advertisement, or a
  // level low enough to need none.
  if (basicAmount > 0.f && (adReady || levelNumber <= kFreeLevels)) {
    StartWheel();
    return;
  }
  // No wheel: the plain button alone.
  if (mb::GameObject* rewarded = buttonRewardedCollect.get()) rewarded->setActive(false);
  if (mb::GameObject* d = dial.get()) d->setActive(false);
  ShowPlainButton(true);
}

void MiniGameCurrencyUI::ShowPlainButton(bool grow) {
  mb::GameObject* button = buttonNormalCollect.get();
  if (!button) return;
  button->setActive(true);
  mb::Transform& t = button->transform();
  engine().tweens().kill(&t);
  t.setLocalScale(glm::vec3(0.f));
  // Without grow the button stays active at scale 0.
  if (grow) engine().tweens().scale(t, 1.f, 0.25f).setEase(mb::Ease::OutBack).setDelay(0.3f);
}

void MiniGameCurrencyUI::StartWheel() {
  wheelRunning = true;
  if (mb::GameObject* d = dial.get()) d->setActive(true);
  if (mb::GameObject* rewarded = buttonRewardedCollect.get()) {
    rewarded->setActive(true);
    engine().tweens().kill(&rewarded->transform());
    rewarded->transform().setLocalScale(glm::vec3(1.f));
  }
  if (mb::GameObject* plain = buttonNormalCollect.get()) plain->setActive(false);
  const bool withAd = levelNumber > kFreeLevels;
  if (mb::GameObject* icon = adIcon.get()) icon->setActive(withAd);
  if (mb::UiImage* arrow = arrowIcon.get()) arrow->color = withAd ? kArrowWithAd : kArrowFree;
  // The plain button comes late only when the multiplied reward costs an advertisement; on the
  // free levels the rewarded button stands alone.
  if (withAd) Invoke("OfferPlainButton", delayCollectDisplay, [this] { OfferPlainButton(); });

  idMoveNeedle.kill();
  currentAngle = rangeAngle.x;
  currentMultiplicator = 0.f;  // so the first update writes the text
  // Sets a real multiplier before the tween's first step; a very quick tap would otherwise pay the
  // base times 0.
  UpdateNeedle();
  idMoveNeedle = engine()
                     .tweens()
                     .value(this, rangeAngle.x, rangeAngle.y, timeNeedleMove,
                            [this](float a) {
                              currentAngle = a;
                              UpdateNeedle();
                            })
                     .setEase(easeMoveNeedle);
}

void MiniGameCurrencyUI::OfferPlainButton() {
  mb::GameObject* button = buttonNormalCollect.get();
  if (!button || collected) return;
  // Shown at scale 0, out of reach of a tap until it has grown in.
  mb::Transform& t = button->transform();
  engine().tweens().kill(&t);
  t.setLocalScale(glm::vec3(0.f));
  button->setActive(true);
  if (mb::Button* b = ButtonOf(buttonNormalCollect)) b->setInteractable(false);
  // A second wait, after which collected is tested again because the reward may have been taken in
  // between.
  Invoke("GrowPlainButton", kPlainLateSeconds, [this] {
    mb::GameObject* plain = buttonNormalCollect.get();
    if (!plain || collected) return;
    if (mb::Button* b = ButtonOf(buttonNormalCollect)) b->setInteractable(true);
    engine().tweens().scale(plain->transform(), kPlainScale, kPlainGrowSeconds).setEase(mb::Ease::OutBack);
  });
}

void MiniGameCurrencyUI::UpdateNeedle() {
  if (mb::Transform* needle = pivotNeedle.get()) needle->setLocalEulerAngles({0.f, 0.f, currentAngle});
  if (onNeedleMoved) onNeedleMoved(currentAngle);
  const float m = MultiplierAt(listMultiplicator, currentAngle);
  // The text is rewritten and pulsed only when the multiplier changes, not on every step.
  if (m == currentMultiplicator) return;
  currentMultiplicator = m;
  if (mb::Text* text = rewardedCurrency.get()) {
    // The pulse goes to 1.1 and back in 0.1 seconds. Stopping the old one and resetting the scale
    // keeps an interrupted pulse from becoming the new resting size.
    idScaleRewardedText.kill();
    mb::Transform& t = text->transform();
    t.setLocalScale(glm::vec3(1.f));
    idScaleRewardedText = engine().tweens().scale(t, 1.1f, 0.05f).setLoops(2, mb::LoopType::Yoyo);
    text->setText(std::string(MultiplierWord(m)) + "倍领取");
  }
}

void MiniGameCurrencyUI::PressReward() {
  // Holding the needle also freezes currentMultiplicator, since only the needle's steps update it.
  if (idMoveNeedle) idMoveNeedle.pause();
}

void MiniGameCurrencyUI::ContinueReward() {
  // After a payment the needle stays where it is.
  if (!collected && idMoveNeedle) idMoveNeedle.play();
}

void MiniGameCurrencyUI::CollectCurrencyNormal() {
  if (collected) return;
  // Set before anything else, so an advertisement callback that arrives later finds the round
  // already paid.
  collected = true;
  collectedMultiplicator = 1.f;
  CancelInvoke("OfferPlainButton");
  CancelInvoke("GrowPlainButton");
  if (mb::Button* b = ButtonOf(buttonNormalCollect)) b->setInteractable(false);
  ScaleTo(buttonRewardedCollect.get(), 0.f, 0.2f);
  if (CurrencyManager* currency = CurrencyManager::Instance.get()) {
    // The collection pays whatever TMPCurrency holds, so the amount has to be set first.
    currency->SetTMPCurrency(basicAmount);
    currency->CollectFromSpecialText(normalCurrency.get(), kCollectSeconds);
  } else {
    mb::log::error("MiniGameCurrencyUI : no CurrencyManager, the reward is not paid");
  }
  if (NativeAdManger* ads = NativeAdManger::Instance())
    ads->OpenPlaqueAd(endlessRun ? "level_fail" : "level_win", 0.f);
  // Scheduled even when no manager could pay, so the screen does not get stuck.
  Invoke("RestartLevel", kRestartDelay, [this] { RestartLevel(); });
}

void MiniGameCurrencyUI::CollectCurrencyRewarded() {
  if (collected) return;
  if (levelNumber <= kFreeLevels) {
    Reward();
    return;
  }
  NativeAdManger* ads = NativeAdManger::Instance();
  if (!ads) {
    mb::log::error("MiniGameCurrencyUI : no ad manager, the multiplied reward cannot be shown");
    return;
  }
  mb::Ref<MiniGameCurrencyUI> self(this);
  // collected stays false until the callback runs, so the plain button can still pay if it never
  // comes. The callback checks that this screen still exists.
  ads->OpenAd("double_mfzs", [self] {
    if (MiniGameCurrencyUI* wheel = self.get()) wheel->Reward();
  });
}

void MiniGameCurrencyUI::Reward() {
  if (collected) return;  // one payment, whatever calls come late
  collected = true;
  idMoveNeedle.kill();
  CancelInvoke("OfferPlainButton");
  CancelInvoke("GrowPlainButton");
  if (mb::Button* b = buttonRewarded.get()) b->setInteractable(false);
  ScaleTo(buttonNormalCollect.get(), 0.f, 0.2f);
  // Kept apart from currentMultiplicator as the value that was really paid.
  collectedMultiplicator = currentMultiplicator;
  if (CurrencyManager* currency = CurrencyManager::Instance.get()) {
    // Already multiplied here: a base of 100 at 3 puts 300 into the balance and counts the text
    // down from 300.
    currency->SetTMPCurrency(basicAmount * currentMultiplicator);
    currency->CollectFromSpecialText(normalCurrency.get(), kCollectSeconds);
  } else {
    mb::log::error("MiniGameCurrencyUI : no CurrencyManager, the reward is not paid");
  }
  Invoke("RestartLevel", kRestartDelay, [this] { RestartLevel(); });
}

void MiniGameCurrencyUI::RestartLevel() {
  restartAsked = true;
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->CloseNativeAd();
  idMoveNeedle.kill();
  // A nextAttempt handler replaces the game's own restart entirely; only one of the two runs.
  if (nextAttempt) {
    nextAttempt();
    return;
  }
  if (GameManager_Game* game = GameManager_Game::Get()) game->RestartGame();
}
