// The ad manager in the real game scene, driven by script as a player would: the push ad
// over a whole play session, the large native ad on the result screens, the level
// statistics, the back key, and every ad placement under each `ads` mode.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "monetization/NativeAdManger.h"
#include "support/play_session.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

class AdsPlayTest : public ::testing::Test {
 protected:
  AdsPlayTest() { mb::test::storeReturningPlayer(dir.path(), 2); }
  mb::app::SessionConfig config(const char* exitDialog = "platform") const {
    mb::app::SessionConfig c{dir.path(), 7, true};
    c.services.ads = "ready";
    c.services.exitDialog = exitDialog;
    // No interstitial after a win: the loop below walks the screens, not the pacing.
    c.services.interstitialFromLevel = 1000;
    return c;
  }
  static int counter() { return NativeAdManger::Instance()->closePushPanel; }
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      // Every level event, whoever sends it: a level is reported once, by its "L_" name.
      const json j = json::parse(line);
      if (j.contains("level")) out.push_back(j["event"].get<std::string>() + " " + j["level"].get<std::string>());
    }
    return out;
  }
  mb::test::TempDir dir;
};

// Menu, settings, fight, result, reload, menu, twice: the push ad shows exactly while the
// home screen is uncovered and the counter is back at 0 on every menu.
TEST_F(AdsPlayTest, ThePushAdCounterNeverDriftsOverAPlaySession) {
  PlaySession play(config());
  json s = play.state("wait 3\n");
  ASSERT_EQ(s["panel"], "TITLE_SCREEN");
  // One manager for the whole run: its counter lives across the reloads.
  const mb::Ref<NativeAdManger> manager(NativeAdManger::Instance());
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_TRUE(s["pushAd"].get<bool>());
    EXPECT_EQ(counter(), 0);
    s = play.state("click settings\nwait 0.5\n");
    EXPECT_FALSE(s["pushAd"].get<bool>()) << "the settings cover it";
    s = play.state("click settings-close\nwait 0.5\n");
    EXPECT_TRUE(s["pushAd"].get<bool>());
    EXPECT_EQ(counter(), 0);
    s = play.state("click buy\nwait 0.5\n");
    if (!s["popup"].is_null()) {
      EXPECT_FALSE(s["pushAd"].get<bool>()) << "a pop-up covers it";
      s = play.state("click close\nwait 0.5\n");
      EXPECT_TRUE(s["pushAd"].get<bool>());
    }
    s = play.state("click start\nwait 1\n");
    ASSERT_EQ(s["panel"], "GAMEPLAY");
    EXPECT_FALSE(s["pushAd"].get<bool>());
    EXPECT_FALSE(s["nativeAd"].get<bool>());
    s = play.state("key M\nwait 3\n");
    ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
    EXPECT_FALSE(s["pushAd"].get<bool>());
    EXPECT_TRUE(s["nativeAd"].get<bool>()) << "the result screen shows the large native ad";
    s = play.state("click collect-rewarded\nwait 4\nclick mystery-nothanks\nwait 2\n");  // the first levels collect multiplied, free
    ASSERT_EQ(s["panel"], "TITLE_SCREEN");
    EXPECT_FALSE(s["nativeAd"].get<bool>()) << "the restart closed it";
  }
  EXPECT_TRUE(s["pushAd"].get<bool>());
  EXPECT_EQ(counter(), 0);
  EXPECT_EQ(manager.get(), NativeAdManger::Instance()) << "the manager outlived both reloads";
  // Each level entered and won once: one report of each.
  EXPECT_EQ(reports(), (std::vector<std::string>{"level_start L_2", "level_finish L_2", "level_start L_3",
                                                 "level_finish L_3"}));
  mb::test::PlaySession::Chunk prefs = play.run("prefs levelEnter\nprefs levelFinish\nprefs levelFail\n");
  EXPECT_EQ(prefs.printed, (std::vector<json>{3, 3, 3}));
}

TEST_F(AdsPlayTest, EscapeOpensThePlatformsExitDialogAndCancelLeavesTheGameRunning) {
  PlaySession play(config());
  json s = play.state("wait 3\nkey escape\n");
  EXPECT_TRUE(s["exitDialog"].get<bool>());
  EXPECT_FLOAT_EQ(s["timeScale"].get<float>(), 1.f);
  s = play.state("click ExitCancel\n");
  EXPECT_FALSE(s["exitDialog"].get<bool>());
  EXPECT_FLOAT_EQ(s["timeScale"].get<float>(), 1.f);
  EXPECT_TRUE(s["pushAd"].get<bool>());
  EXPECT_FALSE(play.session().quitRequested());
  s = play.state("key escape\nclick ExitConfirm\n");
  EXPECT_TRUE(play.session().quitRequested());
}

TEST_F(AdsPlayTest, WithoutAPlatformDialogEscapePausesUnderTheGamesPanelAndCancelResumes) {
  PlaySession play(config("game"));
  json s = play.state("wait 3\nkey escape\n");
  EXPECT_TRUE(s["exitDialog"].get<bool>());
  EXPECT_FLOAT_EQ(s["timeScale"].get<float>(), 0.f);
  EXPECT_FALSE(s["pushAd"].get<bool>()) << "hidden under the panel on the home screen";
  s = play.state("click ExitCancel\n");
  EXPECT_FALSE(s["exitDialog"].get<bool>());
  EXPECT_FLOAT_EQ(s["timeScale"].get<float>(), 1.f);
  EXPECT_TRUE(s["pushAd"].get<bool>());
  EXPECT_EQ(counter(), 0);
  s = play.state("click start\nwait 1\n");
  EXPECT_EQ(s["state"], "IN_GAME") << "the menu works after the panel";
}

// Each rewarded placement asked for in the running game, under each `ads` mode: the overlay
// and its countdown, the reward only once it ran out, the player's tip otherwise.
TEST_F(AdsPlayTest, EveryRewardedPlacementAnswersEachAdsMode) {
  PlaySession play(config());
  play.state("wait 3\n");
  struct Mode {
    const char* command;
    bool overlay;
    const char* tip;
  };
  const Mode modes[] = {{"ads ready", true, nullptr},
                        {"ads fail", false, "视频广告未观看完整！"},
                        {"ads unavailable", false, "视频广告未加载完成，请稍后再试！"}};
  for (const char* placement :
       {"level_up_mfzs", "mission_mfzs", "dj_mfzs", "upgrade_dj_mfzs", "fast_mfzs", "double_mfzs"}) {
    for (const Mode& m : modes) {
      SCOPED_TRACE(std::string(placement) + " " + m.command);
      play.state(std::string(m.command) + "\n");
      int rewards = 0;
      NativeAdManger::Instance()->OpenAd(placement, [&rewards] { ++rewards; });
      json s = play.state("frames 1\n");
      EXPECT_EQ(s["ad"], m.overlay ? json(placement) : json(nullptr));
      if (m.overlay) {
        EXPECT_TRUE(play.run("click AdClose\n").failed()) << "no close before the countdown";
        s = play.state("wait 5.1\nclick AdClose\n");
        EXPECT_TRUE(s["ad"].is_null());
        EXPECT_EQ(rewards, 1);
        EXPECT_TRUE(s["tip"].is_null());
      } else {
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(s["tip"], m.tip);
      }
      play.state("wait 2\n");  // the tip floats away
    }
  }
}

}  // namespace

namespace {

// Each interstitial placement asked for in the running game, with the service showing one
// after every level, under each `ads` mode (the first as the run's own setting).
TEST_F(AdsPlayTest, EveryInterstitialPlacementAnswersEachAdsMode) {
  mb::app::SessionConfig c = config();
  c.services.ads = "unavailable";  // as --set ads=unavailable
  c.services.interstitialFromLevel = 1;
  c.services.interstitialEveryLevels = 1;
  PlaySession play(c);
  play.state("wait 3\n");
  for (const char* mode : {"", "ads ready", "ads fail", "ads unavailable"}) {
    for (const char* placement : {"level_win", "level_fail", "exit_game"}) {
      SCOPED_TRACE(std::string(placement) + " " + mode);
      if (*mode) play.state(std::string(mode) + "\n");
      NativeAdManger::Instance()->OpenPlaqueAd(placement, 0.f);
      json s = play.state("frames 1\n");
      const bool shown = std::string(mode) == "ads ready";
      EXPECT_EQ(s["ad"], shown ? json(placement) : json(nullptr));
      if (shown) {
        EXPECT_TRUE(play.run("click AdClose\n").failed()) << "no close before the countdown";
        s = play.state("wait 5.1\nclick AdClose\n");
        EXPECT_TRUE(s["ad"].is_null());
      }
    }
  }
}

}  // namespace
