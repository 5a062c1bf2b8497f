#include "screens/MenuFreeCoinsSetup.h"

#include "economy/Timer.h"
#include "monetization/RB_FreeCurrency.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"

namespace menu_setup {

using namespace menu_ui;

namespace {

// Right of the mode tabs (which span 270 to 810 across, 405 to 505 down from the top), under
// the settings gear; the bonus offer has the other side.
constexpr glm::vec2 kGiftSize{220.f, 100.f};
constexpr glm::vec2 kGiftAt{-30.f, -405.f};
// The gift comes back a quarter of an hour after it was taken, game closed or not; it is
// worth at least the hundred coins of a first level's reward, and the next unit's price once
// that is more, so that it always buys a soldier without paying for a level.
constexpr int kCooldownSeconds = 15 * 60;
constexpr int kMinimumCoins = 100;
constexpr const char* kTimerName = "FreeCoins";

constexpr glm::vec4 kGiftColor{0.93f, 0.7f, 0.15f, 1.f};

}  // namespace

void BuildFreeCoins(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent) {
  mb::GameObject* holder = Node(scenes, "FreeCoinsHolder", parent, {1.f, 1.f}, kGiftAt, kGiftSize);
  holder->addComponent<mb::UiImage>()->setSprite("panel").color = kPanel;
  menu.ListButtons.push_back(&holder->transform());
  menu.freeCoinsGift = holder;

  mb::Button* gift =
      MakeButton(scenes, "free-coins", holder, kGiftColor, {0.5f, 0.5f}, {0.f, 0.f}, kGiftSize);
  mb::GameObject* face = &gift->gameObject();
  Image(scenes, "Coins", face, "coins", kWhite, {0.f, 0.5f}, {12.f, 0.f}, {70.f, 70.f})
      ->setRaycastTarget(false);
  mb::Text* amount =
      Label(scenes, "Amount", face, "", 44.f, kWhite, {1.f, 0.5f}, {-10.f, 0.f}, {128.f, 80.f});
  RB_FreeCurrency* reward = face->addComponent<RB_FreeCurrency>();
  reward->CoinRewardAmount = kMinimumCoins;
  reward->amountFromUnitPrice = true;
  reward->RewardAmountDisplayer = amount;

  // While the gift rests: the time left, with a clock (both hidden with the text).
  mb::Text* countdown =
      Label(scenes, "Countdown", holder, "", 40.f, kWhite, {1.f, 0.5f}, {-10.f, 0.f}, {140.f, 80.f});
  Image(scenes, "Clock", &countdown->gameObject(), "clock", kGold, {0.f, 0.5f}, {-70.f, 0.f}, {58.f, 58.f})
      ->setRaycastTarget(false);
  countdown->gameObject().setActive(false);

  Timer* timer = holder->addComponent<Timer>();
  timer->timerNext.timerName = kTimerName;
  timer->secondsToCompleteEvent = kCooldownSeconds;
  timer->readyTimer.emplace_back(face);
  timer->timerText.emplace_back(countdown);
  reward->cooldown = timer;
}

}  // namespace menu_setup
