// The treasure room as the game builds it: what its chests hold, opening them with keys,
// the ways out as the keys and the closed chests run out, and the hat won for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "room_fixture.h"
#include "screens/UIController.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/TR_KeyRewardedButtons.h"

namespace {

using treasure_test::RoomTest;

// Of the three keys handed out on entry only two fit beside the stored one.
TEST_F(RoomTest, OpeningTheRoomTopsTheKeysUpToTheMaximumAndShowsOnlyItsPanel) {
  enter(1);
  EXPECT_EQ(keys->MaxKeyNumber(), 3);
  EXPECT_EQ(keys->CurrentKeyNumber(), 3) << "one key held and three handed out make the maximum, not four";
  EXPECT_EQ(storedKeys(), 1) << "added keys are kept only as they are used";
  ASSERT_NE(UIController::Instance.get(), nullptr);
  EXPECT_EQ(UIController::Instance->TopPanelName(), UIPanelName::TREASURE_ROOM);
  // The name is empty when there is no hat to win, and then the stand has no child to compare.
  ASSERT_FALSE(room->bestRewardGO.empty());
  ASSERT_EQ(room->_bestRewardSpawn->childCount(), 1) << "the hat to win is on its stand";
  EXPECT_EQ(room->_bestRewardSpawn->child(0)->gameObject().name(), room->bestRewardGO);
  EXPECT_TRUE(shown(room->bestRewardLabel));
  EXPECT_TRUE(shown(display->_keysRemainingDisplay));
  for (const auto& key : display->_availabeKeys) EXPECT_TRUE(key->enabled());
  for (const auto* go :
       {&display->_rewardedButtonMoreKeys, &display->_buttonNoThanksMoreKeys, &display->_homeButton})
    EXPECT_FALSE(shown(*go));
}

// The draw, for the room's own chests and amounts and for five chests paying 50, 100 or 200.
TEST_F(RoomTest, ExactlyOneChestHoldsAHatAndTheOthersOneOfTheAmounts) {
  // Repeats the draw 20 times for each setup, since a single good draw could be luck.
  enter();
  struct Case {
    int chests;
    std::vector<int> amounts;
  };
  // A copy, because the loop overwrites the room's own list.
  const std::vector<int> shipped = room->_possibleMoneyAmoutInChests;
  // The shipped setup has to come first: resizing to 5 drops any chests past the fifth for the
  // rest of the test. The room needs at least 5, since resize can't build new chests.
  for (const Case& c : {Case{chestCount(), shipped}, Case{5, {50, 100, 200}}}) {
    room->_allChests.resize(static_cast<size_t>(c.chests));
    room->_possibleMoneyAmoutInChests = c.amounts;
    for (int draw = 0; draw < 20; ++draw) {
      room->SetUpChests();
      int skins = 0;
      for (int i = 0; i < c.chests; ++i) {
        if (chest(i).ChestType() == ChestType::Skin) {
          ++skins;
          EXPECT_TRUE(hat_models::Has(chest(i).skinId())) << chest(i).skinId();
          EXPECT_EQ(room->bestRewardGO, chest(i).skinId()) << "the hat on the stand is the one to win";
        } else {
          EXPECT_NE(std::find(c.amounts.begin(), c.amounts.end(), chest(i)._moneyAmount), c.amounts.end())
              << chest(i)._moneyAmount;
          EXPECT_EQ(chest(i)._moneyText->text, std::to_string(chest(i)._moneyAmount));
        }
      }
      EXPECT_EQ(skins, 1) << c.chests << " chests";
    }
  }
}

TEST_F(RoomTest, WithEveryHatOwnedEveryChestPaysCoins) {
  // Must come before enter(), during which the chests are already drawn.
  ownEveryHat();
  enter();
  // firstOf looks at closed chests by default; in a fresh room that is all of them, so -1 means no
  // chest holds a hat.
  EXPECT_EQ(firstOf(ChestType::Skin), -1);
  EXPECT_TRUE(room->bestRewardGO.empty());
  EXPECT_EQ(room->_bestRewardSpawn->childCount(), 0) << "no hat on the stand";
  EXPECT_FALSE(shown(room->bestRewardLabel)) << "and no caption for it";
  EXPECT_TRUE(logs.contains("NO MORE SKINS TO UNLOCK IN CATEGORY HAT"));
}

TEST_F(RoomTest, AMoneyChestSpinsOpensPaysOnceAndUsesOneKey) {
  enter();
  const int money = firstOf(ChestType::Money);
  // firstOf gives -1 when nothing matches, and chest(-1) would throw from at().
  ASSERT_GE(money, 0);
  TR_ChestTween& c = chest(money);
  const float before = coins();
  // Clicked directly instead of through open(), which would let 0.8 seconds pass and miss the spin
  // halfway.
  ASSERT_TRUE(click("chest-" + std::to_string(money + 1)));
  EXPECT_TRUE(logs.contains("CALLED CHEST ACTION B"));
  frames(6);  // a tenth of a second into the spin
  const float turned = c._chestVisual->transform().localEulerAngles().y;
  EXPECT_GT(std::abs(turned - c._localEulerAnglesAtStart.y), 20.f) << "the body spins before it opens";
  seconds(0.8);
  EXPECT_TRUE(c.HasBeenRecolted());
  EXPECT_NEAR(c.lidAngle(), 65.f, 0.01f) << "the lid is thrown open";
  EXPECT_FLOAT_EQ(c._chestVisual->transform().localScale().x, 0.f) << "the body shrinks away";
  EXPECT_TRUE(c._moneyIcon->enabled());
  EXPECT_TRUE(c._moneyText->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(c._moneyText->transform().localScale().x, 1.f);
  EXPECT_FLOAT_EQ(coins(), before + static_cast<float>(c._moneyAmount));
  EXPECT_FLOAT_EQ(engine.prefs().getFloat(CurrencyManager::Key_TotalCurrency, -1.f), coins())
      << "coins are kept";
  // Three on entry less one. Using a key also writes the count, so memory and store agree.
  EXPECT_EQ(keys->CurrentKeyNumber(), 2);
  EXPECT_EQ(storedKeys(), 2);
  EXPECT_EQ(logs.count("Collected " + std::to_string(c._moneyAmount) + "Money"), 1);

  // Clicked again with keys left: it spins and shrinks again, but pays nothing and keeps the key.
  logs.clear();
  open(money);
  EXPECT_TRUE(logs.contains("CALLED CHEST ACTION B"));
  EXPECT_FLOAT_EQ(coins(), before + static_cast<float>(c._moneyAmount));
  EXPECT_EQ(keys->CurrentKeyNumber(), 2);
  EXPECT_FALSE(logs.contains("Collected"));
}

TEST_F(RoomTest, TheSkinChestShowsItsHatAndUnlocksItForGood) {
  enter();
  const int skin = firstOf(ChestType::Skin);
  ASSERT_GE(skin, 0);
  TR_ChestTween& c = chest(skin);
  const std::string hat = c.skinId();
  // The hat must not be owned yet, or the 1 read after the opening would prove nothing.
  ASSERT_EQ(engine.prefs().getInt("SHOP_" + hat, 0), 0);
  const float before = coins();
  open(skin);
  EXPECT_TRUE(c.HasBeenRecolted());
  EXPECT_EQ(engine.prefs().getInt("SHOP_" + hat, 0), 1) << "the hat is owned";
  EXPECT_TRUE(c._spinSprite->activeInHierarchy()) << "the glow behind the hat";
  ASSERT_EQ(c._skinDisplayerOffset->childCount(), 1);
  EXPECT_EQ(c._skinDisplayerOffset->child(0)->gameObject().name(), hat);
  EXPECT_FLOAT_EQ(c._skinDisplayerOffset->child(0)->localScale().x, 1.f);
  EXPECT_FALSE(c._moneyText->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(coins(), before);
  EXPECT_TRUE(logs.contains("Collected Skin"));
  EXPECT_EQ(keys->CurrentKeyNumber(), 2);
}

// Walks the panel through its stages: keys left, keys gone, keys again, all chests open. The three
// keys of the entry and the three added later open six chests at most, so the room may hold no
// more than six, and it needs at least four for order[3].
TEST_F(RoomTest, OutOfKeysTheRoomOffersMoreKeysOrNoThanksThenOnlyTheWayHome) {
  enter();
  std::vector<int> order;
  for (int i = 0; i < chestCount(); ++i) order.push_back(i);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(shown(display->_keysRemainingDisplay));
    open(order[static_cast<size_t>(i)]);
    // Icons go out from the end of the list: the first key used darkens index 2, then 1, then 0.
    EXPECT_EQ(display->_availabeKeys[static_cast<size_t>(2 - i)]->enabled(), false) << "key " << i << " used";
  }
  EXPECT_EQ(keys->CurrentKeyNumber(), 0);
  EXPECT_FALSE(shown(display->_keysRemainingDisplay));
  EXPECT_TRUE(shown(display->_rewardedButtonMoreKeys));
  EXPECT_TRUE(shown(display->_buttonNoThanksMoreKeys));
  EXPECT_FALSE(shown(display->_homeButton));

  // A click with no key does nothing at all.
  logs.clear();
  TR_ChestTween& closed = chest(order[3]);
  // The button still takes the click. Action A is logged, but not B, which goes with an opening,
  // and the body keeps its full size.
  ASSERT_TRUE(click("chest-" + std::to_string(order[3] + 1)));
  seconds(0.8);
  EXPECT_TRUE(logs.contains("CALLED CHEST ACTION A"));
  EXPECT_FALSE(logs.contains("CALLED CHEST ACTION B"));
  EXPECT_FALSE(closed.HasBeenRecolted());
  EXPECT_FLOAT_EQ(closed._chestVisual->transform().localScale().x, 1.f);

  // More keys (as the video would give them): the rest of the chests open, then only home.
  keys->AddKey(3);
  // No frame has run since AddKey: the panel must change within the call itself.
  EXPECT_TRUE(shown(display->_keysRemainingDisplay));
  EXPECT_FALSE(shown(display->_rewardedButtonMoreKeys));
  EXPECT_FALSE(shown(display->_buttonNoThanksMoreKeys));
  // Stops one short of the end, so that the missing home button can be checked while a single
  // chest is still closed.
  for (size_t i = 3; i + 1 < order.size(); ++i) open(order[i]);
  EXPECT_FALSE(shown(display->_homeButton));
  ASSERT_TRUE(click("chest-" + std::to_string(order.back() + 1)));
  // Steps one frame at a time and stops as soon as the button shows, so its scale is caught while
  // still small; open() would run on for 0.8 seconds. The 60 frames only keep a button that never
  // comes from hanging the test.
  for (int f = 0; f < 60 && !shown(display->_homeButton); ++f) frames(1);
  ASSERT_TRUE(room->AllChestsAreUnlocked());
  ASSERT_TRUE(shown(display->_homeButton));
  EXPECT_LT(display->_homeButton->transform().localScale().x, 0.5f) << "it grows in from nothing";
  seconds(0.5);
  EXPECT_FLOAT_EQ(display->_homeButton->transform().localScale().x, 1.f);
  EXPECT_FALSE(shown(display->_keysRemainingDisplay));
  EXPECT_FALSE(shown(display->_rewardedButtonMoreKeys));
  EXPECT_FALSE(shown(display->_buttonNoThanksMoreKeys));

  ASSERT_TRUE(click("home"));
  frames(1);
  EXPECT_EQ(scenes().activeScene(), "Game") << "home goes back to the game scene";
}

TEST_F(RoomTest, TwoChestsClickedTogetherOnTheLastKeyOpenOnlyOne) {
  enter();
  keys->UseKey();
  keys->UseKey();
  ASSERT_EQ(keys->CurrentKeyNumber(), 1);
  // No frame runs between the two clicks: a key taken only later, while a chest opens, would still
  // look available to both.
  ASSERT_TRUE(click("chest-1"));
  ASSERT_TRUE(click("chest-2"));
  seconds(0.8);
  // Either chest may win; what counts is that the two flags differ.
  EXPECT_NE(chest(0).HasBeenRecolted(), chest(1).HasBeenRecolted()) << "one key opens one chest";
  EXPECT_EQ(keys->CurrentKeyNumber(), 0);
  const TR_ChestTween& other = chest(0).HasBeenRecolted() ? chest(1) : chest(0);
  EXPECT_LT(other.lidAngle(), 30.f) << "the other stays shut, at most wobbling";
  EXPECT_FLOAT_EQ(other._chestVisual->transform().localScale().x, 1.f);
}

// The more-keys video: nothing when closed early; watched to its end, keys up to the maximum
// (one when a single key is missing), kept at once.
TEST_F(RoomTest, TheMoreKeysVideoGivesKeysOnlyWhenWatchedAndNoMoreThanTheMaximum) {
  enter();
  keys->UseKey();
  ASSERT_EQ(keys->CurrentKeyNumber(), 2);
  auto* more = scenes().findObjectOfType<TR_MoreKeysRewardedButton>(true);
  ASSERT_NE(more, nullptr);
  // enter() had made ads unavailable; TearDown restores the setting from before the test.
  mb::AdService::setAvailability(mb::AdAvailability::Ready);
  // Down to 1 key, so there is room for two when the video is closed early, and the count must
  // still be 1.
  keys->UseKey();
  more->CollectReward();
  frames(2);
  ASSERT_TRUE(mb::AdService::showing());
  mb::AdService::close();  // before its countdown: not watched
  frames(2);
  EXPECT_EQ(keys->CurrentKeyNumber(), 1);

  // Back to 2 by hand, so that the watched video has room for exactly one key.
  keys->AddKey(1);
  ASSERT_EQ(keys->CurrentKeyNumber(), 2);
  more->CollectReward();
  frames(2);
  ASSERT_TRUE(mb::AdService::showing());
  // Runs a little past the countdown, whatever its length, so that closing the video now counts as
  // watched.
  seconds(mb::AdService::countdownLeft() + 0.2);
  mb::AdService::close();
  frames(2);
  EXPECT_EQ(keys->CurrentKeyNumber(), 3) << "one key short of the maximum: one key";
  // AddKey alone leaves the store as it was, so a stored 3 shows that the reward also saved the
  // count.
  EXPECT_EQ(storedKeys(), 3);
}

TEST_F(RoomTest, NoThanksGoesBackToTheGameScene) {
  enter();
  // Spends all three keys, since the no-thanks button is offered only once none is left. Each use
  // writes the count, hence the stored 0 at the end.
  for (int i = 0; i < 3; ++i) open(i);
  ASSERT_TRUE(click("no-thanks"));
  frames(1);
  EXPECT_EQ(scenes().activeScene(), "Game");
  EXPECT_EQ(storedKeys(), 0);
}

}  // namespace
