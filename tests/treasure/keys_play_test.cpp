// Keys in the real game scene: one for every won level, kept and counted on the success
// screen; the road of keys on the menu; and the way into the room the menu offers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "shop/ShopManager.h"
#include "shop/TR_GameplayKeyDisplayer.h"
#include "shop/TR_KeyManager.h"
#include "shop/TR_RoadToChestRoomOverlay.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

class KeysPlayTest : public ::testing::Test {
 protected:
  // A fixture member, so it outlives the PlaySession local to each test: the session ends before
  // its folder is removed.
  mb::test::TempDir dir;
  // Call before the PlaySession is made: the values have to be in the store when the game opens
  // it.
  void player(int level, int keys) {
    mb::test::storeReturningPlayer(dir.path(), level);
    mb::test::storeInts(dir.path(), {{TR_KeyManager::CURRENT_TREASURE_KEY_NUMBER_KEY, keys}});
  }
  // A name that isn't found counts as hidden, so a false result alone doesn't prove the object
  // exists. The first two tests make up for that: each of the two buttons is expected shown in one
  // and hidden in the other.
  static bool shown(const char* name) {
    mb::GameObject* go = mb::Engine::get().scenes().find(name);
    return go && go->activeInHierarchy();
  }
};

TEST_F(KeysPlayTest, AWonLevelGivesAKeptKeyShownOnTheSuccessScreen) {
  player(5, 1);
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\n");
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  EXPECT_EQ(s["keys"], json({{"count", 1}, {"max", 3}}));
  EXPECT_TRUE(shown("chest-room-ad")) << "before the road is full the way in takes a video";
  EXPECT_FALSE(shown("chest-room"));

  // One win from 1 key must give 2. The state is asserted first, because the key checks mean
  // nothing unless the level was won.
  s = play.state("click start\nwait 2\nkey M\nwait 7\n");
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  EXPECT_EQ(s["keys"]["count"], 2);
  EXPECT_EQ(play.session().engine().prefs().getInt(TR_KeyManager::CURRENT_TREASURE_KEY_NUMBER_KEY, -1), 2)
      << "kept at once: the next attempt reloads the scene";
  const auto* counter = play.session().engine().scenes().findObjectOfType<TR_GameplayKeyDisplayer>();
  ASSERT_NE(counter, nullptr) << "the key counter shows on the success screen";
  EXPECT_EQ(counter->_currentKeyRecoltedText->text, "2 / 3");
  // Icons count from 0: with 2 keys, icon 1 is the last one lit and icon 2 the first one greyed.
  EXPECT_EQ(counter->_keyIcons[1]->color, glm::vec4(1.f));
  EXPECT_EQ(counter->_keyIcons[2]->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
}

// Starts at 3 of 3, so the win finds no room for another key.
TEST_F(KeysPlayTest, AFullRoadOffersThePlainWayInAndKeepsItsKeysAfterAWin) {
  player(5, 3);
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\n");
  EXPECT_TRUE(shown("chest-room"));
  EXPECT_FALSE(shown("chest-room-ad"));
  s = play.state("click start\nwait 2\nkey M\nwait 7\n");
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  EXPECT_EQ(s["keys"]["count"], 3) << "a full road takes no more";
}

// Calls UpdateDisplay directly instead of winning levels. For k = 2, steps 0 and 1 are lit, step 2
// is not, and trophy 1, the newest, is read at scale 3 before any frame has passed. For k = 0
// nothing pops, as no index equals -1.
TEST_F(KeysPlayTest, TheRoadLightsOneStepPerKeyPopsTheNewestAndLightsTheRoomWhenFull) {
  player(5, 0);
  PlaySession play(dir.path());
  play.state("ads unavailable\nwait 2.5\n");
  auto* road = play.session().engine().scenes().findObjectOfType<TR_RoadToChestRoomOverlay>();
  ASSERT_NE(road, nullptr);
  // Asserted because the loops below index both lists without bounds checks.
  ASSERT_EQ(road->_roadStepsFill.size(), 3u);
  ASSERT_EQ(road->_trophysEnabled.size(), 3u);
  for (int k = 0; k <= 3; ++k) {
    SCOPED_TRACE("keys " + std::to_string(k));
    road->UpdateDisplay(k);
    for (int i = 0; i < 3; ++i) {
      const bool lit = i < k;
      EXPECT_EQ(road->_roadStepsFill[static_cast<size_t>(i)]->color,
                lit ? road->_roadStepEnabledColor : road->_roadStepDisabledColor);
      EXPECT_EQ(road->_trophysEnabled[static_cast<size_t>(i)]->enabled(), lit);
      EXPECT_FLOAT_EQ(road->_trophysEnabled[static_cast<size_t>(i)]->transform().localScale().x,
                      i == k - 1 ? 3.f : 1.f);
    }
    EXPECT_EQ(road->_finalStepFill->color,
              k == 3 ? road->_roadStepEnabledColor : road->_roadStepDisabledColor);
    // Gives the pop time to end; the next round expects this trophy at scale 1 while the one after
    // it pops.
    play.state("wait 0.4\n");
    if (k > 0) {
      EXPECT_FLOAT_EQ(road->_trophysEnabled[static_cast<size_t>(k - 1)]->transform().localScale().x, 1.f)
          << "the pop settles back";
    }
  }
}

TEST_F(KeysPlayTest, TheRoadMakesWayForTheShop) {
  player(5, 2);
  PlaySession play(dir.path());
  play.state("ads unavailable\nwait 2.5\n");
  auto* road = play.session().engine().scenes().findObjectOfType<TR_RoadToChestRoomOverlay>();
  ASSERT_NE(road, nullptr);
  EXPECT_TRUE(road->gameObject().activeInHierarchy());
  // The shop's events are raised by hand; no shop is opened.
  ShopManager::OnShopOpenedEvent.invoke();
  // activeSelf reads the road's own flag, so merely hiding a parent would not pass.
  EXPECT_FALSE(road->gameObject().activeSelf());
  ShopManager::OnShopExitEvent.invoke();
  EXPECT_TRUE(road->gameObject().activeInHierarchy());
  // With 2 keys the edge between lit and unlit lies between trophies 1 and 2, and it must be the
  // same after the shop closes.
  EXPECT_EQ(road->_trophysEnabled[1]->enabled(), true);
  EXPECT_EQ(road->_trophysEnabled[2]->enabled(), false);
}

// The end of a fight as the controller announces it: a key for a won level only, none for a
// lost one or an ended endless run.
TEST_F(KeysPlayTest, OnlyAWonNormalLevelGivesAKey) {
  // Starts from no keys: at 3 of 3 a key given by mistake would be refused and go unseen.
  player(5, 0);
  PlaySession play(dir.path());
  play.state("ads unavailable\nwait 2.5\n");
  GameManager_Game* gm = GameManager_Game::Get();
  ASSERT_NE(gm, nullptr);
  struct Case {
    GameState state;
    bool endless;
    int keys;
  };
  // The rows share one session and their keys add up, so the expected count is a running total: 0,
  // 0, 0, then 1.
  int expected = 0;
  for (const Case& c : {Case{GameState::GAME_OVER, false, 0}, Case{GameState::LEVEL_SUCCESS, true, 0},
                        Case{GameState::GAME_OVER, true, 0}, Case{GameState::LEVEL_SUCCESS, false, 1}}) {
    gm->CurrentGameState = c.state;
    gm->endless = c.endless;
    GameManager::OnGameEnded.invoke();
    expected += c.keys;
    EXPECT_EQ(play.session().state()["keys"]["count"], expected)
        << static_cast<int>(c.state) << (c.endless ? " endless" : " normal");
  }
  gm->CurrentGameState = GameState::INITIAL_STATE;
  gm->endless = false;
}

}  // namespace
