// The interface of the real game scene laid out only where something changed, checked frame
// by frame: with the canvas system's checking mode on, every layout is followed by a layout
// afresh, and the two must agree on every rect, tint, clip and hit target — through a first
// attempt with its slowed start and its win, the title screen with its tutorial, purchases
// and their pop-ups, merges, the settings, a level-40 fight with its tweens, its win and
// the collection. Meanwhile few layouts lay out a whole canvas.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "play.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using game_test::json;
using game_test::Play;

// Checks every layout of the game's interface from now on.
mb::CanvasSystem& checked(Play& play) {
  mb::CanvasSystem* system = mb::CanvasSystem::find(play.session().engine());
  EXPECT_NE(system, nullptr) << "the game has an interface";
  system->setVerifyLayout(true);
  return *system;
}

class LayoutCheckTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

TEST_F(LayoutCheckTest, AFirstAttemptItsWinAndTheTitleScreenLayOutAsAFullLayoutWould) {
  Play play(dir.path());
  play.run("ads unavailable\nwait 0.5\n");
  mb::CanvasSystem& ui = checked(play);
  const mb::CanvasSystem::LayoutCounts before = ui.layoutCounts();

  json s = play.run("wait 3\nstate\n").at(0);
  EXPECT_EQ(s["state"], "IN_GAME");
  play.run("tap 540 1000\nwait 1\nkey M\nwait 3\n");
  // The wheel's free multiplied collection sends coins flying for a second: each new coin is
  // new to the canvas, which is then laid out whole. Those frames are counted apart.
  const mb::CanvasSystem::LayoutCounts beforeCollect = ui.layoutCounts();
  s = play.run("click collect-rewarded\nwait 1.2\nstate\n").at(0);
  ASSERT_TRUE(s["wheel"]["collected"].get<bool>());
  const uint64_t collectCanvases = ui.layoutCounts().canvases - beforeCollect.canvases;
  const uint64_t collectPasses = ui.layoutCounts().passes - beforeCollect.passes;
  EXPECT_LE(collectCanvases, collectPasses * 2) << "at most the whole of both canvases a frame while coins fly";
  s = play.run("wait 2.5\nclick mystery-nothanks\nwait 2\nstate\n").at(0);
  EXPECT_EQ(s["panel"], "TITLE_SCREEN");
  EXPECT_EQ(s["tutorial"], 1);
  s = play.run("click buy\nwait 0.5\nstate\n").at(0);
  EXPECT_EQ(s["popup"], "NewUnit");
  s = play.run("click close\nwait 0.5\nclick settings\nwait 0.5\nclick settings-close\nwait 0.5\nstate\n")
          .at(0);
  EXPECT_TRUE(s["popup"].is_null());

  EXPECT_EQ(ui.layoutMismatches(), 0u) << "every layout matches a full one (the log names the element)";
  const uint64_t passes = ui.layoutCounts().passes - before.passes - collectPasses;
  const uint64_t canvases = ui.layoutCounts().canvases - before.canvases - collectCanvases;
  EXPECT_GT(passes, 600u) << "the checks ran every frame";
  EXPECT_LT(canvases * 10, passes)
      << "few layouts lay out a whole canvas: most redo a few subtrees, or nothing";
}

TEST_F(LayoutCheckTest, ALevelFortyMenuAndFightLayOutAsAFullLayoutWould) {
  mb::test::storeReturningPlayer(dir.path(), 40);
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 1.0e9f);
  Play play(dir.path());
  play.run("ads unavailable\nwait 3\n");
  mb::CanvasSystem& ui = checked(play);
  const mb::CanvasSystem::LayoutCounts before = ui.layoutCounts();

  json s;
  for (int i = 0; i < 8; ++i) s = play.buy();
  EXPECT_EQ(s["panel"], "TITLE_SCREEN");
  // Merge what matches, move the rest, then the settings over the menu.
  for (int from = 0; from < 8; ++from)
    play.run("drag-case " + std::to_string(from) + " " + std::to_string(from + 1) + "\nwait 0.5\n");
  play.run("click settings\nwait 1\nclick settings-close\nwait 1\n");
  s = play.run("click start\nwait 6\nclick speed\nwait 2\nstate\n").at(0);
  EXPECT_EQ(s["state"], "IN_GAME");
  EXPECT_GT(s["enemies"].get<int>(), 0);
  s = play.run("key M\nwait 3\nstate\n").at(0);
  EXPECT_EQ(s["state"], "LEVEL_SUCCESS");
  s = play.run("click collect\nwait 4\nclick mystery-nothanks\nwait 2\nstate\n").at(0);
  EXPECT_EQ(s["state"], "INITIAL_STATE");

  EXPECT_EQ(ui.layoutMismatches(), 0u) << "every layout matches a full one (the log names the element)";
  const uint64_t passes = ui.layoutCounts().passes - before.passes;
  const uint64_t canvases = ui.layoutCounts().canvases - before.canvases;
  EXPECT_GT(passes, 1000u) << "the checks ran every frame";
  EXPECT_LT(canvases * 10, passes)
      << "few layouts lay out a whole canvas: most redo a few subtrees, or nothing";
}

}  // namespace
