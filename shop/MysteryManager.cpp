/*
 * Decides when a mystery gift is due, fills its gauge and hands out the hat. Display() works out
 * the percentage from the level or takes the caller's, opens the panel and starts the gauge tween,
 * whose end offers either the unlock or the continue button. UnlockMysteryGift() starts the
 * panel's opening, which calls back OnGiftOpenedSequenceEnded() to unlock and equip the first
 * locked mystery hat and put its model on the stand. With no hat left or no panel in the scene,
 * Display() goes straight to the next level.
 */
#include "shop/MysteryManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/GameManager_Game.h"
#include "flow/LevelManager.h"
#include "monetization/SDKEventManager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "platform/storage.h"
#include "screens/UIController.h"
#include "settings/VibrationManager.h"
#include "shop/HatModels.h"
#include "shop/MysteryItemPannel.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

namespace {
// Rounds to the nearest whole number: 66.67 reads "67%".
std::string Percent(float value) { return std::to_string(static_cast<int>(std::lround(value))) + "%"; }
}  // namespace

// The tween runs in the engine's tween manager, not in this component, so it is stopped by hand.
void MysteryManager::OnDestroy() { gauge_.kill(); }

// Counts the gifts still locked, so it falls as hats are unlocked. ShopManager must already exist.
int MysteryManager::totalMysteryGiftCount() const {
  return static_cast<int>(ShopManager::Instance()->NotUnlockedMysteryItem().size());
}

// In the LEVEL_SUCCESS state the gauge counts the level before the current index: index 6 gives 5
// after a win and 6 otherwise. The result is at least 1, also when there is no LevelManager.
int MysteryManager::GaugeLevel() {
  const LevelManager* levels = LevelManager::Instance.get();
  if (!levels) return 1;
  const GameManager* game = GameManager::Instance.get();
  const bool won = game && game->CurrentGameState == GameState::LEVEL_SUCCESS;
  return std::max(1, won ? levels->CurrentLevelIndex - 1 : levels->CurrentLevelIndex);
}

// Position within the current gift, from 1 to `steps` for a positive level: with 5 steps, level 7
// gives 2 and level 10 gives 5, a full gauge rather than an empty one.
int MysteryManager::GaugeSteps(int level, int steps) {
  if (steps <= 0) return 0;
  const int r = level % steps;
  return r != 0 ? r : steps;
}

bool MysteryManager::PanelOpen() const {
  // The leading :: picks the class, because the member of the same name hides it here.
  const ::MysteryItemPannel* panel = MysteryItemPannel.get();
  return panel && panel->gameObject().activeInHierarchy();
}

void MysteryManager::DisplayMysteryPanel() { Display(false, nullptr); }

void MysteryManager::DisplayMysteryPanel(float openPercentage) { Display(true, &openPercentage); }

// A null `openPercentage` means the gauge follows the level; otherwise the given value is clamped
// to 0-100. The pointer is read only during the call.
void MysteryManager::Display(bool hideOthers, const float* openPercentage) {
  // The count is used as a divisor below and in PlayMysterySuccessAnimation(), so zero must be
  // replaced first.
  if (totalStepsToGetGift <= 0) {
    mb::log::errorf("MysteryManager : {} levels per gift, one is used instead", totalStepsToGetGift);
    totalStepsToGetGift = 1;
  }
  currentLevel = GaugeLevel();
  // Nothing saved reads as -1, which makes the first gift index 0.
  currentMysteryGiftIndex = mb::PlayerPrefs::GetInt(LAST_GIFT_INDEX_COUNT, -1) + 1;
  const int count = totalMysteryGiftCount();
  if (hideOthers) mb::log::info("TOTAL MYSTERY GIFT " + std::to_string(count));
  // The gift handed out is always the first mystery hat still locked, so there is one to show
  // for as long as any is locked, whatever the running index says.
  if (count <= 0) {
    mb::log::info("No more Mystery Gift to unlock -> current mystery gift index = " +
                  std::to_string(currentMysteryGiftIndex));
    SDKEventManager::CustomEvent("No More Mystery Gift To Unlock.");
    ContinueToNextLevel();
    return;
  }
  ::MysteryItemPannel* panel = MysteryItemPannel.get();
  if (!panel) {
    mb::log::error("MysteryManager : no mystery panel in the scene, on to the next level");
    ContinueToNextLevel();
    return;
  }
  if (UIController* ui = UIController::Instance.get())
    ui->ShowPanel(UIPanelName::MYSTERY, hideOthers);
  else
    panel->ShowInstantly();
  // Must come before the gauge starts: it clears the buttons and the opened gift of an earlier
  // visit, and the gauge's end then grows the right buttons.
  panel->ResetButtonScale();
  if (openPercentage) {
    giftUnlockedPercentage = std::clamp(*openPercentage, 0.f, 100.f);
  } else {
    // With 5 levels per gift, level 7 leaves 2 and gives 40%, while level 10 leaves 0 and counts
    // as 100%.
    const int r = currentLevel % totalStepsToGetGift;
    giftUnlockedPercentage =
        r != 0 ? static_cast<float>(r) / static_cast<float>(totalStepsToGetGift) * 100.f : 100.f;
  }
  panel->SetPercentageText(Percent(giftUnlockedPercentage));
  PlayMysterySuccessAnimation();
}

void MysteryManager::PlayMysterySuccessAnimation() {
  ::MysteryItemPannel* panel = MysteryItemPannel.get();
  if (!panel) return;
  // One level's share in whole percent: 20 for 5 steps, so level 7 fills from 20% to 40%. For 3
  // steps it is 33. The start is held at zero when the target is smaller than one share.
  const float step = static_cast<float>(100 / totalStepsToGetGift);
  const float from = std::max(0.f, giftUnlockedPercentage - step);
  const float to = giftUnlockedPercentage;
  // The starting values are set now, so the panel does not show the final percentage before the
  // tween's first update.
  panel->SetPercentageText(Percent(from));
  panel->SetGiftFillAmount(from / 100.f);
  // An earlier gauge still running would write to the same label and fill.
  gauge_.kill();
  mb::Ref<::MysteryItemPannel> target(panel);
  gauge_ = engine()
               .tweens()
               .value(panel, from, to, mysteryAnimationTime,
                      [target](float v) {
                        if (::MysteryItemPannel* p = target.get()) {
                          p->SetPercentageText(Percent(v));
                          p->SetGiftFillAmount(v / 100.f);
                        }
                      })
               .setEase(mb::Ease::InOutSine)
               .onComplete([target, to] {
                 ::MysteryItemPannel* p = target.get();
                 if (!p) return;
                 // An exact comparison works because a full gauge is assigned 100 directly or
                 // clamped to it, not summed up from shares.
                 if (to >= 100.f)
                   p->DisplayUnlockButtons();
                 else
                   p->DisplayContinueButton();
               });
  LaunchLoopingVibrations(mysteryAnimationTime, kGaugeHapticPeriod);
}

// `frequency` is the time in seconds between pulses, not a rate: 0.2 and 0.04 give a pulse every
// 0.04 s for 0.2 s.
void MysteryManager::LaunchLoopingVibrations(float duration, float frequency) {
  CancelInvoke("LoopingVibration");
  // A stop left over from an earlier call would otherwise cut the new run short.
  CancelInvoke("StopLoopingVibrations");
  if (frequency <= 0.f) {
    mb::log::errorf("MysteryManager : vibrations every {} s, one pulse only", frequency);
    VibrationManager::VibrateLight();
    return;
  }
  InvokeRepeating("LoopingVibration", 0.f, frequency, [] { VibrationManager::VibrateLight(); });
  Invoke("StopLoopingVibrations", duration, [this] { CancelInvoke("LoopingVibration"); });
}

// With a panel the hat is handed over later, at the end of the opening; without one it happens
// within this call. The index is saved in both cases, and the next Display() continues from it.
void MysteryManager::UnlockMysteryGift() {
  mb::log::info("UNLOCKING MYSTERY GIFT");
  if (totalMysteryGiftCount() <= 0) mb::log::info("NO MYSTERY GIFT IN MYSTERY GIFT ARRAY");
  if (::MysteryItemPannel* panel = MysteryItemPannel.get())
    panel->PlayMysteryGiftUnlockSequence();
  else
    OnGiftOpenedSequenceEnded();
  mb::PlayerPrefs::SetInt(LAST_GIFT_INDEX_COUNT, currentMysteryGiftIndex);
}

void MysteryManager::OnGiftOpenedSequenceEnded() {
  // Cleared first, so it stays null when there is nothing left to give.
  lastGift_ = nullptr;
  const std::vector<ShopItem_Spawnable*> locked = ShopManager::Instance()->NotUnlockedMysteryItem();
  ::MysteryItemPannel* panel = MysteryItemPannel.get();
  if (locked.empty()) {
    // Won elsewhere meanwhile (the shop's draw may unlock mystery hats too; the opening has
    // said so in the log): an empty stand and a word that every gift is collected.
    if (panel) {
      panel->SetPercentageText("礼物已全部领取");
      if (mb::Text* text = panel->MysteryItemPercentage()) text->gameObject().setActive(true);
    }
    return;
  }
  ShopItem_Spawnable* hat = locked.front();
  // Unlocking comes first: ItemCategory::Select() saves a choice only for an item already
  // unlocked.
  hat->Unlock();
  hat->Select();
  hat->TryEquip();
  hat->gameObject().setActive(true);  // its button joins the shop's grid
  // Recorded before the stand is looked up, so the gift is known even in a scene without one.
  lastGift_ = hat;
  mb::Transform* holder = _mysteryGiftHolder.get();
  if (!holder) return;
  mb::SceneManager& scenes = engine().scenes();
  // A copy of the list, since setParent() takes children off the holder while the loop runs.
  const std::vector<mb::Transform*> previous = holder->children();
  for (mb::Transform* child : previous) {
    child->setParent(nullptr);  // off the stand now, destroyed at the end of the frame
    scenes.destroy(&child->gameObject());
  }
  // A hat without a model id leaves the stand empty, the previous model being gone already.
  if (hat->ObjectToSpawn().empty()) return;
  if (mb::GameObject* model = hat_models::Build(scenes, hat->ObjectToSpawn(), holder)) {
    // World position and rotation are copied from the holder, so the hat's origin sits on it and
    // faces its way.
    model->transform().setPosition(holder->position());
    model->transform().setRotation(holder->rotation());
  }
}

// Pending vibrations and the gauge stop before the level restarts. Without a GameManager_Game,
// reloading the scene takes the place of its restart.
void MysteryManager::ContinueToNextLevel() {
  CancelInvoke();
  gauge_.kill();
  if (GameManager_Game* game = GameManager_Game::Get())
    game->RestartGame();
  else
    engine().scenes().reloadScene();
}
