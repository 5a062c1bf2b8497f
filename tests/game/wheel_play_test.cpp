// The reward wheel and a bonus call to action in the real game scene, driven by script
// lines as a player would drive them: a won level's wheel stopped on its best zone and paid
// after the video, and a bonus offer opened, watched and closed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/game_report.h"
#include "data/BonusData.h"
#include "economy/BonusManager.h"
#include "economy/ID_Bonus.h"
#include "economy/MiniGameCurrencyUI.h"
#include "monetization/CTAManager.h"
#include "monetization/CTAScreen_Bonus.h"
#include "play.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using game_test::json;
using game_test::Play;

// Each test stores a returning player in a fresh directory, starts the real game on it and sends
// script lines through play.run, which hands back one JSON answer per state line. The checks
// compare the ad, wheel, cta, pending and coins fields of successive answers, so a payment shows
// as a difference between two snapshots. Clicks, keys and waits do most of the driving, while
// CTAManager and BonusManager are called directly to open an offer or start a bonus. The player
// has to be stored before Play is built, and the ads setting comes before anything that depends on
// a video.
class WheelPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

TEST_F(WheelPlayTest, AWonLevelsWheelStoppedOnItsBestZonePaysThePendingCoinsTimesItsMultiplier) {
  mb::test::storeReturningPlayer(dir.path(), 5);
  Play play(dir.path());
  // The M key takes the running fight to LEVEL_SUCCESS, so no fight has to be played out. The
  // script holds one state line, hence at(0).
  json s = play.run("ads ready\nwait 3\nclick start\nwait 2\nkey M\nwait 3\nstate\n").at(0);
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  ASSERT_TRUE(s["ad"].is_null());
  const json wheel = s["wheel"];
  ASSERT_TRUE(wheel.is_object()) << s.dump();
  EXPECT_TRUE(wheel["rewarded"].get<bool>());
  EXPECT_FALSE(wheel["plain"].get<bool>()) << "hidden while the needle runs";
  EXPECT_FALSE(wheel["collected"].get<bool>());
  // Read before anything is collected, as the later sums are built on it.
  const float pending = s["pending"].get<float>();
  ASSERT_GT(pending, 0.f);

  // Wait for the ×5 zone in the dial's middle, then stop the needle there.
  for (int i = 0; i < 400 && s["wheel"]["multiplier"].get<float>() < 5.f; ++i)
    s = play.run("frames 1\nstate\n").at(0);
  // The loop above steps one frame at a time and gives up after 400, so a needle that never
  // reaches the zone fails here instead of hanging the test.
  ASSERT_FLOAT_EQ(s["wheel"]["multiplier"].get<float>(), 5.f);
  const float before = s["coins"].get<float>();
  s = play.run("click collect-rewarded\nwait 1\nstate\n").at(0);
  EXPECT_EQ(s["ad"], "double_mfzs") << "above the first levels the multiplied coins cost a video";
  EXPECT_FLOAT_EQ(s["wheel"]["multiplier"].get<float>(), 5.f) << "the needle waits during the video";
  // Asking for the video pays nothing; the coins move only after it is closed.
  EXPECT_FLOAT_EQ(s["coins"].get<float>(), before);
  s = play.run("wait 4.5\nads close\nwait 0.3\nstate\n").at(0);
  EXPECT_TRUE(s["ad"].is_null());
  EXPECT_TRUE(s["wheel"]["collected"].get<bool>());
  // The multiplied sum replaces the plain one and is not added to it: with 100 pending the player
  // gains 500, not 600.
  EXPECT_FLOAT_EQ(s["coins"].get<float>(), before + 5.f * pending);
  EXPECT_FALSE(s["wheel"]["plain"].get<bool>());

  s = play.run("wait 3\nclick mystery-nothanks\nwait 2\nstate\n").at(0);
  EXPECT_EQ(s["state"], "INITIAL_STATE") << "the next attempt, once the gift gauge of the win is passed";
  EXPECT_TRUE(s["wheel"].is_null());
  // Leaving the result screen must not pay the pending coins a second time.
  EXPECT_FLOAT_EQ(s["coins"].get<float>(), before + 5.f * pending);
  // The stored total has to match the one in memory, or the win would be lost at the next launch.
  EXPECT_FLOAT_EQ(play.prefFloat("TotalCurrencyKey", 0.f), before + 5.f * pending);
}

TEST_F(WheelPlayTest, WithoutAVideoAboveTheFreeLevelsOnlyThePlainCollectIsOffered) {
  mb::test::storeReturningPlayer(dir.path(), 6);
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 3\nclick start\nwait 2\nkey M\nwait 3\nstate\n").at(0);
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  EXPECT_FALSE(s["wheel"]["rewarded"].get<bool>());
  EXPECT_TRUE(s["wheel"]["plain"].get<bool>());
  const float before = s["coins"].get<float>(), pending = s["pending"].get<float>();
  // No wait stands between the click and the state line: the plain collect pays at once.
  s = play.run("click collect\nstate\n").at(0);
  EXPECT_FLOAT_EQ(s["coins"].get<float>(), before + pending);
}

TEST_F(WheelPlayTest, ABonusOfferOpensAndAWatchedVideoClosesIt) {
  mb::test::storeReturningPlayer(dir.path(), 6);
  Play play(dir.path());
  json s = play.run("ads ready\nwait 3\nstate\n").at(0);
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  EXPECT_TRUE(s["cta"].is_null());
  ASSERT_TRUE(CTAManager::Instance);
  CTAManager::Instance->DisplayCTABonus(ID_Bonus::fireRateUp, true);
  s = play.run("wait 0.5\nstate\n").at(0);
  EXPECT_EQ(s["cta"], "REWARDED_FIRERATE_UP");
  const auto* screen = dynamic_cast<const CTAScreen_Bonus*>(CTAManager::Instance->currentCTADisplay.get());
  ASSERT_TRUE(screen);
  // The expected text is built from the loaded tuning, so a changed duration does not break the
  // test, but entry 1 of listBonus must remain the fire-rate bonus.
  EXPECT_EQ(screen->durationText->text,
            CTAScreen_Bonus::DurationLine(LoadBonusTuning().listBonus.at(1).secondsToCompleteEvent))
      << "the fire-rate bonus's own timer (assets/bonus.json)";
  ASSERT_TRUE(BonusManager::instance);
  // Checked before the video too, so that the later check proves the video started the bonus.
  EXPECT_FALSE(BonusManager::instance->isBonusActivate(ID_Bonus::fireRateUp));
  s = play.run("click cta-watch\nwait 0.5\nstate\n").at(0);
  EXPECT_EQ(s["ad"], "fast_mfzs");
  EXPECT_EQ(s["cta"], "REWARDED_FIRERATE_UP") << "open until the video is watched";
  s = play.run("wait 5\nads close\nwait 0.5\nstate\n").at(0);
  EXPECT_TRUE(s["ad"].is_null());
  EXPECT_TRUE(s["cta"].is_null());
  EXPECT_TRUE(BonusManager::instance->isBonusActivate(ID_Bonus::fireRateUp))
      << "the watched video started it";

  // The close button takes another offer away.
  CTAManager::Instance->DisplayCTABonus(ID_Bonus::CurrencyUp, true);
  // Two state lines give two answers; at(1) is the one taken after the close click.
  s = play.run("wait 0.5\nstate\nclick cta-close\nwait 0.3\nstate\n").at(1);
  EXPECT_TRUE(s["cta"].is_null());
}

TEST_F(WheelPlayTest, WithTheCoinBonusRunningThePlainAndTheMultipliedAmountsAreBothDoubled) {
  mb::test::storeReturningPlayer(dir.path(), 6);
  Play play(dir.path());
  play.run("ads ready\nwait 3\n");
  ASSERT_TRUE(BonusManager::instance);
  // Started before the fight, so the bonus is already running when the wheel appears.
  BonusManager::instance->ActivateEffectBonus(ID_Bonus::CurrencyUp);
  ASSERT_TRUE(BonusManager::instance->isBonusActivate(ID_Bonus::CurrencyUp));
  json s = play.run("click start\nwait 2\nkey M\nwait 3\nstate\n").at(0);
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  const float pending = s["pending"].get<float>(), before = s["coins"].get<float>();
  ASSERT_GT(pending, 0.f);
  const MiniGameCurrencyUI* wheel = mb::app::rewardOnScreen();
  ASSERT_TRUE(wheel);
  // The pending figure stays undoubled; the doubling is in the wheel's own amount, which both
  // collect buttons start from.
  EXPECT_FLOAT_EQ(wheel->basicAmount, 2.f * pending);
  EXPECT_TRUE(wheel->indicatorBonus->activeInHierarchy());
  // The cast drops the fraction: 12.25 pending gives 24.5 and the label reads 24.
  EXPECT_EQ(wheel->normalCurrency->text, std::to_string(static_cast<int>(2.f * pending)));
  // Stopped wherever the needle is: the multiplier it stops on.
  s = play.run("click collect-rewarded\nstate\n").at(0);
  const float m = s["wheel"]["multiplier"].get<float>();
  ASSERT_GE(m, 2.f);
  s = play.run("wait 5.5\nads close\nstate\n").at(0);
  // Bonus and multiplier multiply each other: 10 pending on a ×3 zone pays 2 × 10 × 3 = 60.
  EXPECT_FLOAT_EQ(s["coins"].get<float>(), before + 2.f * pending * m);
}

}  // namespace
