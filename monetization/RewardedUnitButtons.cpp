/*
 * Three buttons that place a unit, sharing helpers to find the field, close the pop-up and refresh
 * what can be bought. The card's button waits for the video and does its work in Grant, while the
 * other two act within the click. A missing field is logged and no unit is placed, but the pop-up
 * still closes.
 */
#include "monetization/RewardedUnitButtons.h"

#include "field/FieldManager.h"
#include "flow/GameManager_Game.h"
#include "monetization/RewardedUnit_Script.h"
#include "monetization/RewardedVideo.h"
#include "platform/log.h"
#include "screens/PopUP_Reward.h"
#include "settings/SoundManager.h"

namespace {

FieldManager* Field(const char* who) {
  FieldManager* field = FieldManager::instance.get();
  if (!field) mb::log::errorf("{} : no field to place the unit on", who);
  return field;
}

void RefreshBuy() {
  if (GameManager_Game* game = GameManager_Game::Get()) game->CheckCanBuy(true);
}

void ClosePopUp(PopUP_Reward* popUp, bool watched) {
  if (!popUp) return;
  // Set before Display(false), so the flag is already in place while the pop-up closes; with
  // `watched` false it keeps its earlier value.
  if (watched) popUp->watchedRewarded = true;
  popUp->Display(false);
}

}  // namespace

void RewardedChooseUnit::CollectReward() {
  EnableButton();
  // Checked before the video opens, so the player does not watch one for a card that is not there.
  if (!rewardParent) {
    mb::log::error("RewardedChooseUnit : no card to take the unit from");
    return;
  }
  rewarded_video::Open(*this, kPlacement,
                       [](RewardedButton& b) { static_cast<RewardedChooseUnit&>(b).Grant(); });
}

void RewardedChooseUnit::Grant() {
  const RewardedUnit_Script* card = rewardParent.get();
  // The card can vanish while the video plays; then nothing is placed and the pop-up is left as it
  // is.
  if (!card) return;
  const UnitData unit = card->unitToSpawn.record;  // the card may refill once the pop-up closes
  ClosePopUp(popUP.get(), true);
  if (FieldManager* field = Field("RewardedChooseUnit"))
    field->SpawnUnit(unit.IDUnit, unit.lvlUnit, unit.lvlStars);
  SoundManager::Play("BuyUnit", 1.f);
  RefreshBuy();
}

void RewardedBuyRandomUnit::CollectReward() {
  EnableButton();
  // Marks the pop-up as watched although no video plays here, unlike RewardedBuyUNIT, which passes
  // false.
  ClosePopUp(popUP.get(), true);
  if (FieldManager* field = Field("RewardedBuyRandomUnit")) field->SpawnUnitRandom(1, lvlStars);
  RefreshBuy();
}

void RewardedBuyUNIT::CollectReward() {
  EnableButton();
  ClosePopUp(popUP.get(), false);
  if (FieldManager* field = Field("RewardedBuyUNIT")) field->SpawnUnit(1, 2, 1);
}
