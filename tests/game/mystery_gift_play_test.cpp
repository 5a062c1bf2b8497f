// The mystery gift in the real game scene, as a player meets it: once a won level's coins are
// collected the gift gauge moves from the last level's step to this one's; continue or
// no-thanks go on to the next level; on every fifth level the gauge is full and, after its
// video, the gift opens (shake, squash, the hat on its stand) and hands over the first mystery
// hat still locked, equipped on the whole army and shown in the shop. The scene has no shop
// catalogue of its own here, so each test puts the shipped hat list in it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "flow/LevelManager.h"
#include "monetization/RB_UnlockDance.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "play.h"
#include "shop/HatModels.h"
#include "shop/MysteryItemPannel.h"
#include "shop/MysteryManager.h"
#include "support/hat_catalogue.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using game_test::json;
using game_test::Play;

// Drives the real game through script lines and checks what the gift panel, the stored preferences
// and the logs show afterwards. Tests start with open(), which writes the stored player, starts
// the game on that folder and fills the shop. Most then call winAndCollect() and wait about two
// seconds for the panel. gifts() and panel() look into the live scene, so they need open() first.
// The temp folder, the game and the log capture are shared by the helpers, and anything a test
// stores itself has to be in the folder before open().
class MysteryGiftPlayTest : public ::testing::Test {
 protected:
  // The haptics speak at the debug level.
  void SetUp() override {
    // The level belongs to the log module, not to this fixture, so it is kept here and put back in
    // TearDown; otherwise later tests would run at debug level.
    previousLevel = mb::log::level();
    mb::log::setLevel(mb::LogLevel::Debug);
  }
  void TearDown() override { mb::log::setLevel(previousLevel); }

  // The game at `level` in its menu, with its hat catalogue.
  Play& open(int level, const char* ads = "unavailable") {
    // Stored first because the game starts from this folder. An old Play must already be gone when
    // open() is called again: make_unique builds the new game before the assignment destroys the
    // old one.
    mb::test::storeReturningPlayer(dir->path(), level);
    play = std::make_unique<Play>(dir->path());
    play->run(std::string("ads ") + ads + "\nwait 3\n");
    catalogue = mb::test::SceneHatCatalogue();
    EXPECT_NE(catalogue.hats, nullptr) << "the game scene has its shop";
    return *play;
  }
  // Wins the level on screen and collects its coins the way the wheel offers them.
  json winAndCollect() {
    // run() returns just the printed states, so at(0) is the one `state` line here, and it throws
    // if nothing was printed.
    json s = play->run("click start\nwait 2\nkey M\nwait 3\nstate\n").at(0);
    EXPECT_EQ(s["state"], "LEVEL_SUCCESS");
    EXPECT_FALSE(s["gift"]["open"].get<bool>()) << "the coins come first";
    // The collect button has another name when the wheel offers a rewarded video, so the state
    // decides which one is clicked. The returned state is read right after the click, before the
    // panel's two-second delay has passed.
    const bool wheel = s["wheel"]["rewarded"].get<bool>();
    return play->run(std::string(wheel ? "click collect-rewarded" : "click collect") + "\nstate\n").at(0);
  }
  MysteryManager& gifts() {
    // Looked up on every call, since going on to the next level reloads the scene and a kept
    // pointer would refer to the old one.
    MysteryManager* m = play->session().engine().scenes().findObjectOfType<MysteryManager>();
    EXPECT_TRUE(m);
    return *m;
  }
  MysteryItemPannel& panel() { return *gifts().MysteryItemPannel; }
  // A missing object gives -1, which matches neither a hidden button's 0 nor a shown one's 1.
  static float scaleOf(const mb::GameObject* go) { return go ? go->transform().localScale().x : -1.f; }
  // A button counts as offered when it can be pressed, is active along with its parents and has
  // grown to full size within 0.001; one still scaling up does not count.
  static bool offered(const mb::GameObject* go) {
    const mb::Button* b = go ? go->getComponent<mb::Button>() : nullptr;
    return b && b->interactable() && go->activeInHierarchy() && std::abs(scaleOf(go) - 1.f) < 1e-3f;
  }
  std::string percentage() { return panel().MysteryItemPercentage()->text; }
  float fill() { return panel().MysteryFillingImage()->fillAmount; }
  // Reads the whole event file at once. A file that is missing gives an empty string, so a search
  // in it finds nothing and the expectation fails.
  std::string analytics() {
    std::ifstream in(dir->path() / "analytics.jsonl");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  // Declared before `play` so that it is destroyed after it: the game goes first, then its folder.
  // It is a pointer so that a test can swap in a fresh folder.
  std::unique_ptr<mb::test::TempDir> dir = std::make_unique<mb::test::TempDir>();
  mb::LogLevel previousLevel = mb::LogLevel::Info;
  mb::LogCapture logs;
  std::unique_ptr<Play> play;
  mb::test::HatCatalogue catalogue;
};

TEST_F(MysteryGiftPlayTest, AWonThirdLevelMovesTheGaugeFrom40To60AndBothButtonsGoOnToTheNextLevel) {
  for (const char* button : {"mystery-continue", "mystery-nothanks"}) {
    SCOPED_TRACE(button);
    open(3);
    winAndCollect();
    // Just past the two-second delay, so the gauge has barely left its start: the label still
    // reads 40% and the fill gets a tolerance of 0.02.
    json s = play->run("wait 2.05\nstate\n").at(0);
    ASSERT_TRUE(s["gift"]["open"].get<bool>()) << "two seconds after the coins, as the reload was";
    EXPECT_EQ(s["state"], "LEVEL_SUCCESS");
    EXPECT_EQ(s["panel"], "MYSTERY");
    EXPECT_EQ(gifts().currentLevel, 3) << "the level won, not the one stored next";
    EXPECT_FLOAT_EQ(gifts().giftUnlockedPercentage, 60.f);
    EXPECT_EQ(percentage(), "40%");
    EXPECT_NEAR(fill(), 0.4f, 0.02f);
    for (mb::GameObject* b :
         {panel().ContinueButton(), panel().NoThanksButton(), panel().UnlockMysteryUnlockableButton()})
      EXPECT_FLOAT_EQ(scaleOf(b), 0.f) << b->name() << " waits for the gauge";
    logs.clear();

    play->run("wait 0.6\n");
    // stoi stops at the percent sign, so "50%" reads as 50.
    const int mid = std::stoi(percentage());
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 60);
    EXPECT_GT(fill(), 0.4f);
    EXPECT_LT(fill(), 0.6f);
    EXPECT_FLOAT_EQ(scaleOf(panel().ContinueButton()), 0.f);

    s = play->run("wait 1.2\nstate\n").at(0);
    // A light pulse every 0.2 s while it fills (the first one came with the panel).
    EXPECT_GE(logs.count("Haptic: light impact"), 4);
    // Pulses through the whole 1.8 s since the log was cleared would come to about nine, so at
    // most seven shows that they stopped with the gauge.
    EXPECT_LE(logs.count("Haptic: light impact"), 7) << "and none once the gauge stands still";
    EXPECT_EQ(percentage(), "60%");
    EXPECT_FLOAT_EQ(fill(), 0.6f);
    EXPECT_TRUE(offered(panel().ContinueButton()));
    EXPECT_TRUE(offered(panel().NoThanksButton()));
    EXPECT_FALSE(offered(panel().UnlockMysteryUnlockableButton())) << "no gift before the gauge is full";
    EXPECT_TRUE(panel().MysteryItemPercentage()->gameObject().activeInHierarchy());
    // Compares the whole object, so an added or dropped key fails too. Three are left because none
    // of the mystery hats has been won.
    EXPECT_EQ(s["gift"], json({{"steps", 3}, {"perGift", 5}, {"left", 3}, {"open", true}}));

    s = play->run(std::string("click ") + button + "\nwait 1\nstate\n").at(0);
    EXPECT_EQ(s["state"], "INITIAL_STATE") << "the next level's menu";
    EXPECT_EQ(s["level"], 4);
    EXPECT_FALSE(s["gift"]["open"].get<bool>());
    EXPECT_EQ(s["gift"]["steps"], 3) << "the gauge stays where the last win left it";
    // Gift indices start at 0, so getting the default of -7 back means the key was never written,
    // which a default of 0 could not show.
    EXPECT_EQ(play->pref(MysteryManager::LAST_GIFT_INDEX_COUNT, -7), -7) << "no gift was handed out";
    // The game is closed before its folder is replaced, and the second button then starts from
    // level 3 again instead of the saved level 4.
    play.reset();
    dir = std::make_unique<mb::test::TempDir>();
  }
}

TEST_F(MysteryGiftPlayTest, TheFifthLevelFillsTheGaugeAndOffersTheGiftInsteadOfThePercentage) {
  open(5);
  ASSERT_TRUE(panel().standObject);
  EXPECT_FALSE(panel().standObject->activeSelf()) << "no stand drawn while the panel is away";
  winAndCollect();
  play->run("wait 2.05\n");
  EXPECT_TRUE(panel().standObject->activeSelf());
  EXPECT_EQ(gifts().currentLevel, 5) << "level index 4, won: the gauge is full";
  EXPECT_EQ(percentage(), "80%");
  play->run("wait 1.6\n");
  EXPECT_FLOAT_EQ(fill(), 1.f);
  EXPECT_FALSE(panel().MysteryItemPercentage()->gameObject().activeInHierarchy()) << "the buttons say it";
  EXPECT_TRUE(offered(panel().UnlockMysteryUnlockableButton()));
  EXPECT_TRUE(offered(panel().NoThanksButton()));
  EXPECT_FALSE(offered(panel().ContinueButton()));
  EXPECT_TRUE(panel().UnlockMysteryUnlockableButton()->getComponent<RB_UnlockDance>());
  json s = play->state();
  // A full gauge is reported as 5 steps, not wrapped round to 0.
  EXPECT_EQ(s["gift"]["steps"], 5);
  s = play->run("click mystery-nothanks\nwait 1\nstate\n").at(0);
  EXPECT_EQ(s["state"], "INITIAL_STATE");
  EXPECT_EQ(s["level"], 6);
  EXPECT_EQ(play->pref("SHOP_halo", 0), 0) << "a gift turned down stays locked";
}

TEST_F(MysteryGiftPlayTest, TheGaugeIsFullOnEveryFifthLevel) {
  open(1);
  struct Case {
    int level;
    float percent;
  };
  // The expected values follow ((level - 1) % 5 + 1) * 20: level 9 gives 4 steps and 80, level 10
  // gives 5 and 100, level 11 starts over at 20. All cases share one scene, so going from 100 back
  // to 20 also checks that the panel resets its buttons.
  for (const Case& c : {Case{1, 20.f}, Case{2, 40.f}, Case{4, 80.f}, Case{5, 100.f}, Case{6, 20.f},
                        Case{9, 80.f}, Case{10, 100.f}, Case{11, 20.f}, Case{25, 100.f}}) {
    SCOPED_TRACE(c.level);
    LevelManager::Instance->CurrentLevelIndex = c.level;  // a menu at that level
    gifts().DisplayMysteryPanel();
    EXPECT_EQ(gifts().currentLevel, c.level);
    EXPECT_FLOAT_EQ(gifts().giftUnlockedPercentage, c.percent);
    EXPECT_EQ(percentage(), std::to_string(static_cast<int>(c.percent) - 20) + "%") << "one step back first";
    play->run("wait 1.6\n");
    EXPECT_FLOAT_EQ(fill(), c.percent / 100.f);
    EXPECT_EQ(offered(panel().UnlockMysteryUnlockableButton()), c.percent >= 100.f);
    EXPECT_EQ(offered(panel().ContinueButton()), c.percent < 100.f);
    EXPECT_TRUE(offered(panel().NoThanksButton()));
  }
}

TEST_F(MysteryGiftPlayTest, AWatchedVideoOpensTheGiftAndEquipsTheFirstLockedMysteryHatOnTheWholeArmy) {
  open(5);
  winAndCollect();
  // 3.7 s covers the two-second delay and the gauge's filling. Videos become ready only now, so
  // none was available while the coins were collected.
  play->run("wait 3.7\nads ready\n");
  ASSERT_TRUE(offered(panel().UnlockMysteryUnlockableButton()));
  int updates = 0;
  const int listener = ShopManager::OnShopUpdateEvent.add([&updates] { ++updates; });

  json s = play->run("click mystery-unlock\nwait 0.5\nstate\n").at(0);
  EXPECT_EQ(s["ad"], RB_UnlockDance::kPlacement);
  EXPECT_FALSE(panel().opening()) << "nothing before the video is over";
  EXPECT_FALSE(catalogue.item("halo")->IsUnlocked());
  EXPECT_EQ(logs.count("BUTTON CLICKED"), 1);
  // With the 0.5 s above, the video has run 5.5 s, long enough to count as watched; the
  // early-close test stops after 1 s.
  play->run("wait 5\n");
  // Cleared so that the haptic counts below cover the opening alone, without the pulses of the
  // filling gauge.
  logs.clear();
  play->run("ads close\nframes 1\n");
  EXPECT_EQ(logs.count("UNLOCKING MYSTERY GIFT"), 1);
  EXPECT_TRUE(panel().opening());
  EXPECT_FALSE(offered(panel().UnlockMysteryUnlockableButton())) << "one gift per video";
  EXPECT_FALSE(offered(panel().NoThanksButton())) << "nothing leaves the panel mid-opening";
  // The gift's index is saved as the opening starts, while the hat itself is unlocked only at the
  // end, as the checks during the squash show.
  EXPECT_EQ(play->pref(MysteryManager::LAST_GIFT_INDEX_COUNT, -7), 0);

  // Mid-opening: shaken, then squashed, the hat still wrapped.
  float shaken = 0.f;
  // The largest offset over six frames is taken because a shake passes through its rest position,
  // where a single sample could read almost zero.
  for (int i = 0; i < 6; ++i) {
    play->run("frames 1\n");
    shaken = std::max(shaken, glm::length(glm::vec2(panel().MysteryImage()->transform().localPosition())));
  }
  EXPECT_GT(shaken, 1.f) << "the gift shakes";
  play->run("wait 0.3\n");
  const glm::vec3 squashed = panel().MysteryImage()->transform().localScale();
  EXPECT_LT(squashed.x, 0.95f);
  EXPECT_GT(squashed.y, 1.05f);
  EXPECT_FALSE(panel().PreviewImage()->activeInHierarchy());
  EXPECT_FALSE(catalogue.item("halo")->IsUnlocked());
  EXPECT_EQ(updates, 0);

  s = play->run("wait 0.8\nstate\n").at(0);
  EXPECT_FALSE(panel().opening());
  EXPECT_GE(logs.count("Haptic: light impact"), 4) << "the shake buzzes";
  EXPECT_EQ(logs.count("Haptic: success"), 1) << "and the opened gift says so";
  ShopItem_Spawnable* halo = catalogue.item("halo");
  EXPECT_TRUE(halo->IsUnlocked());
  EXPECT_EQ(play->pref("SHOP_halo", 0), 1);
  EXPECT_EQ(gifts().LastGift(), halo);
  EXPECT_EQ(catalogue.shop->GetCurrentlySelectedItem(ShopCategoryItem::HAT), halo) << "worn by the army";
  EXPECT_GE(updates, 1) << "every wearer re-dresses on the shop's update";
  EXPECT_NE(play->session().engine().files().read("HAT").value_or("").find("halo"), std::string::npos)
      << "equipped and saved";
  EXPECT_TRUE(halo->gameObject().activeSelf()) << "its button shows in the shop's grid";
  EXPECT_FALSE(catalogue.item("traffic_cone")->gameObject().activeSelf()) << "the others stay hidden";
  EXPECT_TRUE(panel().PreviewImage()->activeInHierarchy()) << "the hat on its stand";
  EXPECT_EQ(panel().ConfettiParticles()->isAlive(), true);
  mb::Transform* stand = gifts()._mysteryGiftHolder.get();
  ASSERT_TRUE(stand);
  // A hat without a model leaves the stand empty, so the expected count depends on whether one
  // exists for halo.
  EXPECT_EQ(stand->childCount(), hat_models::Has("halo") ? 1 : 0) << "the hat's model on the stand";
  EXPECT_TRUE(offered(panel().ContinueButton()));
  EXPECT_TRUE(offered(panel().NoThanksButton()));
  EXPECT_EQ(s["gift"]["left"], 2);
  // The event is static and outlives this test, while the listener writes to a local variable, so
  // it has to be removed before that variable is gone.
  ShopManager::OnShopUpdateEvent.remove(listener);

  // The next gift is the next mystery hat in catalogue order.
  gifts().DisplayMysteryPanel(100.f);
  // Waits in turn for the gauge, the video and the opening. Videos are still ready from the first
  // gift.
  play->run("wait 1.6\nclick mystery-unlock\nwait 5.5\nads close\nwait 1.5\n");
  EXPECT_EQ(gifts().LastGift(), catalogue.item("traffic_cone"));
  EXPECT_EQ(play->pref(MysteryManager::LAST_GIFT_INDEX_COUNT, -7), 1);
  EXPECT_EQ(catalogue.shop->GetCurrentlySelectedItem(ShopCategoryItem::HAT), catalogue.item("traffic_cone"));

  s = play->run("click mystery-continue\nwait 1\nstate\n").at(0);
  EXPECT_EQ(s["state"], "INITIAL_STATE");
  // Two gifts were opened but one level was won, so the player moves from 5 to 6 only.
  EXPECT_EQ(s["level"], 6);
}

TEST_F(MysteryGiftPlayTest, AVideoClosedEarlyOpensNothing) {
  open(5);
  winAndCollect();
  play->run("wait 3.7\nads ready\nclick mystery-unlock\nwait 1\nads close\nwait 2\n");
  EXPECT_FALSE(panel().opening());
  EXPECT_FALSE(catalogue.item("halo")->IsUnlocked());
  // Closing early leaves no trace in the preferences, so the next watched video still hands out
  // the first hat.
  EXPECT_EQ(play->pref(MysteryManager::LAST_GIFT_INDEX_COUNT, -7), -7);
  EXPECT_TRUE(offered(panel().UnlockMysteryUnlockableButton())) << "the gift can still be opened";
}

TEST_F(MysteryGiftPlayTest, WithNoMysteryHatLeftAWonLevelGoesStraightOnToTheNextOne) {
  // Stored before open() so the game loads with all three hats owned. The last index is 2, so the
  // next would be 3, one past the end, which is the number in the log line below.
  mb::test::storeInts(dir->path(), {{"SHOP_halo", 1},
                                    {"SHOP_traffic_cone", 1},
                                    {"SHOP_samurai_kabuto", 1},
                                    {MysteryManager::LAST_GIFT_INDEX_COUNT, 2}});
  open(5);
  winAndCollect();
  json s = play->run("wait 2.05\nstate\n").at(0);
  EXPECT_EQ(logs.count("No more Mystery Gift to unlock -> current mystery gift index = 3"), 1);
  EXPECT_NE(analytics().find("No More Mystery Gift To Unlock."), std::string::npos);
  s = play->run("wait 0.5\nstate\n").at(0);
  EXPECT_EQ(s["state"], "INITIAL_STATE") << "the panel is not shown: the scene reloads";
  EXPECT_EQ(s["level"], 6);
  EXPECT_FALSE(s["gift"]["open"].get<bool>());
}

TEST_F(MysteryGiftPlayTest, OpeningAfterTheLastMysteryHatWasWonElsewhereShowsAnEmptyStand) {
  open(5, "ready");
  // Setting the level directly fills the gauge without winning a level first.
  LevelManager::Instance->CurrentLevelIndex = 5;
  gifts().DisplayMysteryPanel();
  play->run("wait 1.6\n");
  // The hats are unlocked after the panel is up: it opened because gifts were left, and the
  // opening then finds none. Unlocking them earlier would skip the panel, as in the test above.
  for (const std::string& id : mb::test::MysteryHatIds())
    catalogue.item(id)->Unlock();  // a paid draw meanwhile
  play->run("click mystery-unlock\nwait 5.5\nads close\nwait 1.5\n");
  EXPECT_EQ(logs.count("NO MYSTERY GIFT IN MYSTERY GIFT ARRAY"), 1);
  EXPECT_EQ(gifts().LastGift(), nullptr);
  EXPECT_EQ(gifts()._mysteryGiftHolder->childCount(), 0);
  EXPECT_TRUE(panel().MysteryItemPercentage()->gameObject().activeInHierarchy());
  // The label that is hidden on a full gauge comes back with a message in place of a percentage.
  EXPECT_EQ(percentage(), "礼物已全部领取");
  EXPECT_TRUE(offered(panel().ContinueButton()));
}

}  // namespace
