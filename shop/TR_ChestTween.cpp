/*
 * Takes one chest from its idle wobble to its payout. Start records the rest poses and schedules
 * Wobble, which books its own successor. Action accepts a click and spins the body, ThrowLidOpen
 * follows with the lid and a short wait, and CollectReward pays and takes the key. SetMoneyChest
 * or SetSkinChest has to choose the reward before that. opening_ turns away clicks during the
 * sequence, while _hasBeenRecolted prevents a second payout.
 */
#include "shop/TR_ChestTween.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "economy/CurrencyManager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "settings/SoundManager.h"
#include "settings/VibrationManager.h"
#include "shop/HatModels.h"
#include "shop/ShopItem.h"
#include "shop/TR_ChestManager.h"
#include "shop/TR_KeyManager.h"
#include "shop/TR_Spin.h"

namespace {

// The lid thrown open once the chest has spun: angle (degrees) and time (s).
constexpr float kLidOpenAngle = 65.f;
constexpr float kLidOpenTime = 0.1f;
// A won hat turns on show at this rate (degrees a second).
constexpr float kRewardSpin = 50.f;
// Idle wobbles: the first within this many seconds of the start, the next a whole 2, 3 or 4 s
// after each ends.
constexpr float kFirstWobbleMin = 0.1f;
constexpr float kFirstWobbleMax = 3.f;

}  // namespace

void TR_ChestTween::Start() {
  if (mb::GameObject* body = _chestVisual.get()) {
    _localEulerAnglesAtStart = body->transform().localEulerAngles();
    // A full turn, for example from 90 to 450 degrees, so the spin ends in the pose it began in.
    _localEulerAnglesTarget = _localEulerAnglesAtStart + glm::vec3(0.f, 360.f, 0.f);
  }
  if (mb::GameObject* lid = _chestUpObject.get()) lidRest_ = lid->transform().localRotation();
  if (mb::Text* text = _moneyText.get()) text->gameObject().setActive(false);
  if (mb::UiImage* icon = _moneyIcon.get()) icon->setEnabled(false);
  ScheduleWobble(engine().random().range(kFirstWobbleMin, kFirstWobbleMax));
}

void TR_ChestTween::SetLidAngle(float degrees) {
  // Kept even without a lid object, because ThrowLidOpen starts from this value. The angle is
  // applied to the rest rotation rather than to the current one, so repeated calls don't add up.
  lidAngle_ = degrees;
  if (mb::GameObject* lid = _chestUpObject.get())
    lid->transform().setLocalRotation(lidRest_ *
                                      glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f)));
}

void TR_ChestTween::ScheduleWobble(float delay) {
  Invoke("Wobble", delay, [this] { Wobble(); });
}

void TR_ChestTween::Wobble() {
  // Returning here ends the chain, since the next wobble is only booked when one completes.
  if (opening_ || _hasBeenRecolted || !_chestUpObject) return;
  // Two yoyo loops take the lid out and back: with the defaults, 0 to 25 degrees in 0.8 s and back
  // to 0 in another 0.8 s.
  wobble_ = engine()
                .tweens()
                .value(this, 0.f, _openessValue, _openAnimationTime, [this](float a) { SetLidAngle(a); })
                .setEase(mb::Ease::InOutSine)
                .setLoops(2, mb::LoopType::Yoyo)
                .onComplete([this] { ScheduleWobble(static_cast<float>(engine().random().range(2, 5))); });
}

void TR_ChestTween::SetMoneyChest(int moneyAmout) {
  _chestType = ::ChestType::Money;
  _moneyAmount = moneyAmout;
  _skinToUnlock = nullptr;
  // Drops what an earlier skin setup left, so a chest filled again with coins no longer reports a
  // hat.
  skinId_.clear();
  if (mb::Text* text = _moneyText.get()) text->setText(std::to_string(moneyAmout));
}

void TR_ChestTween::SetSkinChest(ShopItem_Spawnable* associatedSpawnable) {
  _chestType = ::ChestType::Skin;
  _skinToUnlock = associatedSpawnable;
  // The id is copied, so ShowHat can build the model without going back to the shop item.
  skinId_ = associatedSpawnable ? std::string(associatedSpawnable->ObjectToSpawn()) : std::string();
  if (mb::Text* text = _moneyText.get()) text->gameObject().setActive(false);
}

// Keys are taken at the reward, not at the click, so chests already on their way open have to be
// counted against the keys held. With 2 keys and two closed chests opening, 2 >= 2 turns a third
// click away.
void TR_ChestTween::Action() {
  mb::log::info("CALLED CHEST ACTION A");
  TR_KeyManager* keys = TR_KeyManager::Instance();
  if (!keys->HasKeyLeft() || opening_) return;
  // Every chest on its way open will take a key: one more only while a key is left for it.
  if (!_hasBeenRecolted && TR_ChestManager::Instance()->ClosedChestsOpening() >= keys->CurrentKeyNumber())
    return;
  mb::log::info("CALLED CHEST ACTION B");
  VibrationManager::VibrateLight();
  SoundManager::Play("MergeUnit");
  opening_ = true;
  // Killing the tween stops a wobble in progress, which would otherwise set the lid angle against
  // ThrowLidOpen. CancelInvoke drops one that is still waiting.
  wobble_.kill();
  CancelInvoke("Wobble");
  mb::GameObject* body = _chestVisual.get();
  engine()
      .tweens()
      .value(this, 0.f, 1.f, _onOpenAnimationTime,
             [this, body = mb::Ref<mb::GameObject>(body)](float t) {
               // The body may be destroyed while the spin runs, so the reference is checked at
               // each step.
               if (!body) return;
               // Keeps the pose between start and target: k = 0.5 is half a turn, 180 degrees.
               const float k = std::clamp(t, 0.f, 1.f);
               body->transform().setLocalEulerAngles(
                   _localEulerAnglesAtStart + (_localEulerAnglesTarget - _localEulerAnglesAtStart) * k);
             })
      .onComplete([this] { ThrowLidOpen(); });
}

void TR_ChestTween::ThrowLidOpen() {
  // Starts from wherever the wobble was cut off, say 12 degrees, so the lid doesn't jump back to 0
  // first.
  const float from = lidAngle_;
  engine().tweens().value(this, from, kLidOpenAngle, kLidOpenTime, [this](float a) { SetLidAngle(a); });
  // Real time: the reward comes even while the game's clock is slowed or stopped.
  engine()
      .tweens()
      .value(this, 0.f, 1.f, _delayAfterAnimation, [](float) {})
      .setUpdate(true)
      .onComplete([this] {
        // Cleared before the reward: if CollectReward finds no key and returns, the chest can be
        // clicked again later.
        opening_ = false;
        CollectReward();
      });
}

void TR_ChestTween::CollectReward() {
  TR_KeyManager* keys = TR_KeyManager::Instance();
  // Checked before anything changes, so without a key the chest keeps its size and its reward.
  if (!keys->HasKeyLeft()) return;
  if (mb::GameObject* body = _chestVisual.get())
    engine().tweens().scale(body->transform(), 0.f, _chestScaleDownTime);
  if (_hasBeenRecolted) return;
  // Marked before the payout, so code reached through Unlock or AddCurrency already sees the chest
  // as collected.
  _hasBeenRecolted = true;
  if (_chestType == ::ChestType::Skin) {
    if (mb::GameObject* glow = _spinSprite.get()) glow->setActive(true);
    ShowHat();
    Burst(_onChestSkinOpenedParticle);
    if (ShopItem_Spawnable* hat = _skinToUnlock.get()) hat->Unlock();
    SoundManager::Play("OpenPOPUPNewUnit");
    mb::log::info("Collected Skin");
  } else {
    if (mb::GameObject* glow = _spinSprite.get()) glow->setActive(false);
    if (mb::UiImage* icon = _moneyIcon.get()) {
      icon->setEnabled(true);
      // Icon and text start at zero size and grow to full size; the default OutBack ease
      // overshoots a little before it settles.
      icon->transform().setLocalScale(glm::vec3(0.f));
      engine().tweens().scale(icon->transform(), 1.f, _scaleUpTime).setEase(_scaleUpEase);
    }
    if (mb::Text* text = _moneyText.get()) {
      text->gameObject().setActive(true);
      text->transform().setLocalScale(glm::vec3(0.f));
      engine().tweens().scale(text->transform(), 1.f, _scaleUpTime).setEase(_scaleUpEase);
    }
    Burst(_onChestMoneyOpenedParticle);
    SoundManager::Play("LaunchCollectCoin");
    if (CurrencyManager* coins = CurrencyManager::Instance.get())
      coins->AddCurrency(static_cast<float>(_moneyAmount), 0.f);
    else
      mb::log::error("Chest coins not added: no coin manager in the scene");
    mb::log::info("Collected " + std::to_string(_moneyAmount) + "Money");
  }
  VibrationManager::VibrateHeavy();
  // Comes last, so listeners of OnKeyUsedEvent find the chest marked and paid. UseKey also writes
  // the new count to storage.
  keys->UseKey();
}

void TR_ChestTween::ShowHat() {
  mb::Transform* holder = _skinDisplayerOffset.get();
  if (!holder || skinId_.empty()) return;
  mb::GameObject* hat = hat_models::Build(engine().scenes(), skinId_, holder);
  if (!hat) return;
  hat->setActive(true);
  hat->transform().setLocalPosition(glm::vec3(0.f));
  hat->transform().setLocalEulerAngles({0.f, -90.f, 0.f});
  hat->transform().setLocalScale(glm::vec3(0.f));
  engine().tweens().scale(hat->transform(), 1.f, _scaleUpTime).setEase(_scaleUpEase);
  hat->addComponent<TR_Spin>()->degreesPerSecond = kRewardSpin;
}

void TR_ChestTween::Burst(const mb::Prefab<TR_ChestParticle>& effect) {
  if (!effect.valid()) return;
  // The burst sits 0.1 units against the chest's forward and faces that same way. For a chest at
  // the origin with forward (0, 0, 1), that is (0, 0, -0.1), facing -z.
  const glm::vec3 forward = transform().forward();
  effect.instantiate(engine().scenes(), transform().position() - 0.1f * forward,
                     glm::quatLookAtLH(-forward, glm::vec3(0.f, 1.f, 0.f)));
}
