// Keys beside the mouse in the real game scene, driven by script lines as a player's keyboard
// would: each shortcut does what its button's tap does, and nothing while a tap could not reach
// that button; Escape closes what is open before it is the back key; a fight stops while the
// window has lost the focus.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "screens/Menu_PANEL.h"
#include "support/play_session.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

// Counts the cases of a printed state that hold a unit. The field lists empty cases too, with a
// null unit, so its size would not do: three cases with one null give 2.
int Soldiers(const json& s) {
  int n = 0;
  for (const json& c : s["field"]) n += c["unit"].is_null() ? 0 : 1;
  return n;
}

// Asks the live scenes and not a printed state, so the answer is for the moment of the call: run
// the script lines first, then call this. A panel under a hidden parent counts as closed.
bool SettingsOpen() {
  for (Menu_PANEL* menu : mb::Engine::get().scenes().findObjectsOfType<Menu_PANEL>())
    if (menu->settingPanel && menu->settingPanel->activeInHierarchy()) return true;
  return false;
}

// Each test fills the store under data before it builds its PlaySession, so that the game starts
// from those values.
class KeyboardPlayTest : public ::testing::Test {
 protected:
  // A returning player at level 8 with coins for several soldiers and, when asked, a charged nuke.
  void Prepare(bool nukeCharged) {
    mb::test::storeReturningPlayer(data, 8);
    if (nukeCharged) mb::test::storeInts(data, {{"AvancementNuke", 25}, {"ID_NUKECount", 25}});
    // Written last, so this balance stands whatever the helpers above stored under the same key.
    mb::PrefStore::open(data)->setFloat("TotalCurrencyKey", 5000.f);
  }
  // Reads data when called, so a test that changes the folder must do so before this call.
  mb::app::SessionConfig Config(const char* exitDialog = "platform") const {
    mb::app::SessionConfig c{data, 7, true};
    c.services.ads = "unavailable";  // no pop-up offers in the way
    c.services.exitDialog = exitDialog;
    return c;
  }
  mb::test::TempDir dir;
  // Built from dir, so it must stay declared after it.
  std::filesystem::path data = dir / "player";
};

TEST_F(KeyboardPlayTest, InTheMenuSpaceBuysOAndEscapeOpenAndCloseTheSettingsAndEnterStarts) {
  Prepare(false);
  PlaySession play(Config());
  json s = play.state("wait 2.5\n");
  ASSERT_EQ(s["panel"], "TITLE_SCREEN");
  ASSERT_EQ(Soldiers(s), 0);
  // Both are read before the purchase: it is charged at the old price, and the price has already
  // risen in the next state.
  const double coins = s["coins"].get<double>(), price = s["price"].get<double>();

  s = play.state("key space\nwait 0.5\n");
  EXPECT_EQ(Soldiers(s), 1) << "Space is the buy button";
  EXPECT_DOUBLE_EQ(s["coins"].get<double>(), coins - price);
  EXPECT_GT(s["price"].get<double>(), price) << "and the price rises as after a tap";
  // Escape is sent only when a pop-up is open; with nothing open it would bring up the exit dialog
  // instead.
  if (!s["popup"].is_null()) {  // a first soldier of its kind: its pop-up, closed by Escape
    s = play.state("key escape\nwait 0.5\n");
    EXPECT_TRUE(s["popup"].is_null()) << "Escape is the pop-up's close button";
    EXPECT_FALSE(s["exitDialog"].get<bool>());
  }

  s = play.state("key o\nwait 0.3\n");
  EXPECT_TRUE(SettingsOpen()) << "O is the settings gear";
  EXPECT_EQ(s["timeScale"], 0.0) << "and pauses the game as the gear does";
  const int bought = Soldiers(s);
  // Both keys go in one run, and the two checks tell them apart: the soldier count answers for
  // Space, the state for Enter. The wait ends although the time scale is 0.
  s = play.state("key space\nkey return\nwait 0.3\n");
  EXPECT_EQ(Soldiers(s), bought) << "the settings cover the buy button";
  EXPECT_EQ(s["state"], "INITIAL_STATE") << "and the start button";

  // One press must do one thing: if the key went on after closing the settings, the exit dialog
  // would be open in this same state.
  s = play.state("key escape\nwait 0.3\n");
  EXPECT_FALSE(SettingsOpen()) << "Escape is the settings' close button";
  EXPECT_FALSE(s["exitDialog"].get<bool>()) << "and is used up by it";
  EXPECT_EQ(s["timeScale"], 1.0);
  s = play.state("key f1\nwait 0.3\n");
  EXPECT_TRUE(SettingsOpen()) << "F1 opens them too";
  s = play.state("key f1\nwait 0.3\n");
  EXPECT_FALSE(SettingsOpen()) << "and closes them";

  s = play.state("key escape\nwait 0.3\n");
  EXPECT_TRUE(s["exitDialog"].get<bool>()) << "with nothing open, Escape is the back key as before";
  s = play.state("click ExitCancel\nkey return\nwait 1\n");
  EXPECT_EQ(s["state"], "IN_GAME") << "Enter is the start button";
}

TEST_F(KeyboardPlayTest, InTheFightFChangesTheSpeedQDropsAChargedNukeAndMenuKeysDoNothing) {
  struct Case {
    bool charged;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.charged ? "nuke charged" : "nuke not charged");
    // A folder for each round: Prepare(false) does not clear the nuke's keys, so in a shared
    // folder the second round would start with the first one's charge.
    data = dir / (c.charged ? "charged" : "uncharged");
    Prepare(c.charged);
    PlaySession play(Config());
    // The Escape closes the pop-up that the purchase may bring, so that S reaches the menu.
    json s = play.state("wait 2.5\nkey space\nwait 0.5\nkey escape\nwait 0.3\nkey s\nwait 1.5\n");
    ASSERT_EQ(s["state"], "IN_GAME") << "S is the start button too";
    ASSERT_EQ(s["nuke"]["ready"], c.charged);
    const int soldiers = Soldiers(s);
    const double coins = s["coins"].get<double>();

    s = play.state("key space\nkey o\nwait 0.3\n");
    EXPECT_EQ(Soldiers(s), soldiers) << "no buy button in the fight";
    EXPECT_DOUBLE_EQ(s["coins"].get<double>(), coins);
    EXPECT_FALSE(SettingsOpen()) << "no settings gear in the fight";

    s = play.state("key f\n");
    EXPECT_EQ(s["timeScale"], 2.0) << "F is the speed button";

    // A copy, because the next line replaces s and the uncharged round needs the progress from
    // before Q.
    const json nuke = s["nuke"];
    s = play.state("key q\nwait 0.2\n");
    if (c.charged) {
      EXPECT_EQ(s["nuke"]["progress"], 0) << "Q drops the nuke: its charge starts again";
      EXPECT_FALSE(s["nuke"]["ready"].get<bool>());
    } else {
      EXPECT_EQ(s["nuke"]["progress"], nuke["progress"]) << "an uncharged nuke's button is hidden";
    }
    EXPECT_EQ(s["state"], "IN_GAME");
  }
}

TEST_F(KeyboardPlayTest, DuringTheBuyStepOfTheTutorialOnlyTheButtonItPointsAtAnswers) {
  // Prepare is left out: it stores a returning player, while here no tutorial step is marked as
  // done and the first one shows.
  mb::test::storeInts(data, {{"FirstLaunchGame", 1}, {"LM_CurrentLevel", 2}});
  PlaySession play(Config());
  json s = play.state("wait 2.5\n");
  ASSERT_EQ(s["tutorial"], 1);
  // Enter has to come before Space, since a purchase ends the buy step and the next one points at
  // the start button.
  s = play.state("key return\nwait 0.5\n");
  EXPECT_EQ(s["state"], "INITIAL_STATE") << "the tutorial's cover is over the start button";
  s = play.state("key space\nwait 0.5\n");
  EXPECT_EQ(Soldiers(s), 1) << "Space buys, as the finger asks";
}

TEST_F(KeyboardPlayTest, LosingTheFocusStopsARunningFightAndItsReturnGivesBackItsSpeed) {
  Prepare(false);
  PlaySession play(Config("game"));
  json s = play.state("wait 2.5\nfocus off\nwait 0.3\n");
  EXPECT_EQ(s["timeScale"], 1.0) << "the menu is left alone";
  // The fight is put at speed 2 so that the return of the focus can be told from a plain reset to
  // 1.
  s = play.state("focus on\nkey space\nwait 0.5\nkey escape\nwait 0.3\nkey return\nwait 1\nkey f\n");
  ASSERT_EQ(s["state"], "IN_GAME");
  ASSERT_EQ(s["timeScale"], 2.0);

  s = play.state("focus off\n");
  EXPECT_EQ(s["timeScale"], 0.0) << "the fight stands still while the window is away";
  // Game time follows the time scale while the script's waits do not, so a wait of 1 at scale 0
  // must leave this value as it is.
  const double time = s["time"].get<double>();
  s = play.state("wait 1\n");
  EXPECT_DOUBLE_EQ(s["time"].get<double>(), time);
  s = play.state("focus on\n");
  EXPECT_EQ(s["timeScale"], 2.0) << "back at the speed it had";

  // The game's own exit panel pauses too: the focus coming back does not lift that pause.
  s = play.state("key escape\nwait 0.2\n");
  ASSERT_EQ(s["exitDialog"], true);
  ASSERT_EQ(s["timeScale"], 0.0);
  // The scale is already 0 when the focus goes, so its return has no running speed to give back.
  // In this test the scale goes 2, 0, 2, then 0 for the panel, and still 0 here.
  s = play.state("focus off\nfocus on\n");
  EXPECT_EQ(s["timeScale"], 0.0) << "the panel still asks";
  EXPECT_EQ(s["exitDialog"], true);
  s = play.state("click ExitCancel\n");
  // Cancelling the panel brings normal speed, not the 2 that F had set before it opened.
  EXPECT_EQ(s["timeScale"], 1.0);
}

}  // namespace
