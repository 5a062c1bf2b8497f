// The endless cool-down in the real game scene: the endless page shows the countdown in place
// of the start button, a watched video skips the wait, and the wait outlives the run.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "flow/LevelManager_IDLE.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "play.h"
#include "screens/Menu_PANEL.h"
#include "screens/UIController.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using game_test::json;
using game_test::Play;

// Holds the wall clock still (the script's `clock` still moves it), so that the seconds a
// countdown shows depend on the game alone, not on how fast this machine runs it.
inline void PinWallClock(mb::app::Session& session) {
  session.engine().clock().pin(std::chrono::system_clock::now());
}

// A player past the endless mode's opening level, back on the endless page.
void storeEndlessPlayer(const std::filesystem::path& dir) {
  mb::test::storeReturningPlayer(dir, 12);
  mb::test::storeInts(dir, {{"Key_StartENDLESS", 0}});
}

bool clickable(Play& play, const char* name) {
  return mb::CanvasSystem::of(play.session().engine()).findButton(name) != nullptr;
}

TEST(EndlessCooldownPlay, TheCountdownTakesTheStartButtonsPlaceUntilAWatchedVideoSkipsIt) {
  mb::test::TempDir dir("mb-endless-cd");
  storeEndlessPlayer(dir.path());
  {
    mb::DataFiles files(dir.path());
    ASSERT_TRUE(files.write("/Timer_Endless.txt", json{{"timerName", "Endless"},
                                                       {"timerActivate", true},
                                                       {"nextEpochTime", mb::WallClock().nowSeconds() + 400}}
                                                      .dump()));
  }
  Play play(dir.path());
  PinWallClock(play.session());
  json s = play.run("ads ready\nwait 1\nclick mode-endless\nwait 0.5\nstate\n").at(0);
  ASSERT_EQ(s["mode"], "Endless");
  EXPECT_NEAR(s["endlessCooldown"].get<int>(), 399, 2);
  EXPECT_FALSE(clickable(play, "endless")) << "the start button waits";
  EXPECT_TRUE(clickable(play, "endless-ad"));
  const Menu_PANEL* menu = UIController::Instance->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN);
  const mb::Transform* card = menu->ENDLESS_SubPanel->transform().find("EndlessHolder/EndlessCooldown");
  ASSERT_NE(card, nullptr);
  const mb::Text* countdown = card->find("Countdown")->gameObject().getComponent<mb::Text>();
  EXPECT_TRUE(countdown->gameObject().activeInHierarchy());
  EXPECT_TRUE(countdown->text.starts_with("06:")) << countdown->text;

  // The video not watched to its end leaves the wait as it is.
  s = play.run("click endless-ad\nwait 0.2\nads close\nwait 0.3\nstate\n").at(0);
  EXPECT_FALSE(s["endlessCooldown"].is_null());
  EXPECT_FALSE(clickable(play, "endless"));
  // Watched to its end: the wait is over and written so.
  s = play.run("click endless-ad\nwait 6\nads close\nwait 0.3\nstate\n").at(0);
  EXPECT_TRUE(s["endlessCooldown"].is_null());
  EXPECT_TRUE(clickable(play, "endless"));
  EXPECT_FALSE(clickable(play, "endless-ad")) << "nothing left to skip";
  const auto saved = json::parse(play.session().engine().files().read("/Timer_Endless.txt").value_or("{}"));
  EXPECT_EQ(saved["timerActivate"], false);
}

TEST(EndlessCooldownPlay, TheSkipIsOfferedOnlyWhenItsVideoIsReadyAndTheWaitEndsOnTheClock) {
  mb::test::TempDir dir("mb-endless-cd2");
  storeEndlessPlayer(dir.path());
  Play play(dir.path());
  PinWallClock(play.session());
  json s = play.run("ads unavailable\nwait 1\nclick mode-endless\nwait 0.5\nstate\n").at(0);
  EXPECT_TRUE(s["endlessCooldown"].is_null());
  EXPECT_TRUE(clickable(play, "endless"));
  // An endless run ending starts the wait.
  auto* levels = dynamic_cast<LevelManager_IDLE*>(LevelManager::Instance.get());
  ASSERT_NE(levels, nullptr);
  levels->StopEndless();
  s = play.run("wait 0.2\nstate\n").at(0);
  EXPECT_EQ(s["endlessCooldown"], 600);  // the shipped endlessCooldown
  EXPECT_FALSE(clickable(play, "endless"));
  EXPECT_FALSE(clickable(play, "endless-ad")) << "no video to watch";
  s = play.run("clock +601\nwait 0.2\nstate\n").at(0);
  EXPECT_TRUE(s["endlessCooldown"].is_null());
  EXPECT_TRUE(clickable(play, "endless"));
}

}  // namespace
