// The ad manager against the real local ad layer: readiness, rewarded videos and
// interstitials for every placement, the banner and the large native ad by channel, and
// the native ad's geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GlobalDate.h"
#include "flow/LevelManager.h"
#include "monetization/NativeAdManger.h"
#include "platform/publisher.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

using mb::AdAvailability;
using mb::AdService;

constexpr const char* kReadyLog = "<color=#21FF16><b>Check AD Ready:: </b></color>";
// The two tips tell a video that could not be started from one that was started but brought no
// reward. A failing video gets the second, since the readiness check lets it through.
constexpr const char* kNotLoaded = "视频广告未加载完成，请稍后再试！";
constexpr const char* kNotWatched = "视频广告未观看完整！";

// The service is set to a 3 s countdown and to allow interstitials from level 1 with a step of 1,
// so a test that wants a refusal must bring its own limits. Settings, channel, banner flag and
// native ad geometry are static, hence the resets both before and after each test.
class AdGatewayTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    mb::ServiceSettings s;
    s.adCountdownSeconds = 3.0;
    s.interstitialFromLevel = 1;
    s.interstitialEveryLevels = 1;
    mb::CoreService::configure(s);
    GlobalDate::channel.clear();
    GlobalDate::isOpenBanner = false;
    GlobalDate::gameState = GlobalDate::GameState::NONE;
    // Zero makes the kept geometry count as not computed yet. Values from a test with another
    // screen size would otherwise be handed out again.
    NativeAdManger::nativeSize = NativeAdManger::nativePos = glm::vec2(0.f);
    engine.screen().setSize({1080, 1920});
    // The scene has to be registered before it can be loaded by name; one root object is enough
    // for these tests.
    scenes().registerScene("Game", [](mb::SceneManager& sm) { sm.create("GameRoot"); });
    scenes().loadSceneNow("Game");
  }
  void TearDown() override {
    AdService::close();
    mb::CoreService::configure({});
    GlobalDate::channel.clear();
    GlobalDate::isOpenBanner = false;
    NativeAdManger::nativeSize = NativeAdManger::nativePos = glm::vec2(0.f);
  }
  NativeAdManger& ads() { return *NativeAdManger::Instance(); }
  // Presses a button by its name and returns false when the press does not get through. The error
  // text is dropped because the tests only ask whether it worked.
  bool click(const char* button) {
    std::string error;
    return mb::CanvasSystem::of(engine).clickButton(button, error);
  }
  // The preference is written before the component is added, so the level is already stored when
  // the component comes to life.
  void atLevel(int level) {
    mb::PlayerPrefs::SetInt("LM_CurrentLevel", level);
    scenes().create("LevelManager")->addComponent<LevelManager>();
  }
};

TEST_F(AdGatewayTest, ReadinessIsAskedOfTheServiceAndLoggedWithTheAnswer) {
  struct Case {
    AdAvailability availability;
    bool ready;
    const char* logged;
  };
  // Fail answers True as well: readiness only says that a video can be started, not that it will
  // end well.
  for (const Case& c : {Case{AdAvailability::Ready, true, "fast_mfzs:True"},
                        Case{AdAvailability::Unavailable, false, "fast_mfzs:False"},
                        Case{AdAvailability::Fail, true, "fast_mfzs:True"}}) {
    SCOPED_TRACE(c.logged);
    logs.clear();
    AdService::setAvailability(c.availability);
    EXPECT_EQ(ads().IsAdReady("fast_mfzs"), c.ready);
    EXPECT_EQ(logs.count(std::string(kReadyLog) + c.logged), 1);
  }
}

// Every rewarded placement: the reward comes only after the countdown ran out and the ad was
// closed; anything else grants nothing and tells the player why.
TEST_F(AdGatewayTest, EveryRewardedPlacementRewardsOnlyAVideoWatchedToItsEnd) {
  enum class Outcome { Watched, ClosedEarly, Unavailable, Fails };
  struct Case {
    Outcome outcome;
    int rewards;
    const char* tip;  // null: no tip
  };
  const Case cases[] = {{Outcome::Watched, 1, nullptr},
                        {Outcome::ClosedEarly, 0, kNotWatched},
                        {Outcome::Unavailable, 0, kNotLoaded},
                        {Outcome::Fails, 0, kNotWatched}};
  for (const char* placement :
       {"level_up_mfzs", "mission_mfzs", "dj_mfzs", "upgrade_dj_mfzs", "fast_mfzs", "double_mfzs"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(placement) + " outcome " + std::to_string(static_cast<int>(c.outcome)));
      logs.clear();
      // Closing early is up to the player, so that case runs with a ready ad just like the watched
      // one; only the last two outcomes change the service.
      AdService::setAvailability(c.outcome == Outcome::Unavailable ? AdAvailability::Unavailable
                                 : c.outcome == Outcome::Fails     ? AdAvailability::Fail
                                                                   : AdAvailability::Ready);
      // Counted instead of flagged, so a reward granted twice would show up as 2.
      int rewards = 0;
      ads().OpenAd(placement, [&rewards] { ++rewards; });
      frames(1);
      const bool overlay = c.outcome == Outcome::Watched || c.outcome == Outcome::ClosedEarly;
      // An absent placement is turned into an empty string, so outcomes with and without an
      // overlay go through the same comparison.
      EXPECT_EQ(AdService::shownPlacement().value_or(""), overlay ? placement : "");
      if (overlay) {
        // One frame into a 3 s countdown, more than 2.5 s must be left.
        EXPECT_GT(AdService::countdownLeft(), 2.5f);
        EXPECT_FALSE(click("AdClose")) << "no close button while the countdown runs";
        // 3.1 s passes the end of the countdown, while 1.0 s leaves about 2 s of it.
        seconds(c.outcome == Outcome::Watched ? 3.1 : 1.0);
        // A finished ad is closed with its own button. That button cannot be clicked during the
        // countdown, so the early close goes straight to the service.
        if (c.outcome == Outcome::Watched)
          EXPECT_TRUE(click("AdClose"));
        else
          AdService::close();
        EXPECT_EQ(rewards, 0) << "the completion runs in a later frame";
        frames(1);
      }
      EXPECT_EQ(rewards, c.rewards);
      EXPECT_FALSE(AdService::showing());
      EXPECT_EQ(ads().ShownTip(), c.tip ? c.tip : "");
      seconds(2.0);  // the tip floats away before the next case
    }
  }
}

TEST_F(AdGatewayTest, EveryInterstitialPlacementShowsTheCountdownOverlayWhenTheServiceAgrees) {
  // The service decides by level, so the scene needs a LevelManager; with the fixture's limits it
  // agrees at level 4.
  atLevel(4);
  for (const char* placement : {"level_win", "level_fail", "exit_game"}) {
    SCOPED_TRACE(placement);
    ads().OpenPlaqueAd(placement, 0.f);
    frames(1);
    EXPECT_EQ(AdService::shownPlacement().value_or(""), placement);
    EXPECT_GT(AdService::countdownLeft(), 2.5f);
    seconds(3.1);
    EXPECT_TRUE(click("AdClose"));
    frames(1);
    EXPECT_FALSE(AdService::showing());
  }
}

TEST_F(AdGatewayTest, AnInterstitialTheServiceDeclinesIsSkippedWithItsLogLine) {
  // Level 4 is already past the start at 3, so the refusal here comes from the step of 2 between
  // interstitials.
  mb::ServiceSettings s = mb::CoreService::settings();
  s.interstitialFromLevel = 3;
  s.interstitialEveryLevels = 2;
  mb::CoreService::configure(s);
  atLevel(4);
  ads().OpenPlaqueAd("level_win", 0.f);
  // The line is logged even though the service declines, so it tells of a request and not of an ad
  // on display.
  EXPECT_EQ(logs.count("<color=#21FF16><b>OPEN PlaqueAD:: </b></color>level_win"), 1);
  EXPECT_EQ(logs.count("当前插屏，不显示"), 1);
  frames(1);
  EXPECT_FALSE(AdService::showing());
}

TEST_F(AdGatewayTest, TheLargeNativeAdFillsItsAreaAndTradesPlacesWithTheBanner) {
  ads().OpenBanner();
  frames(1);
  ASSERT_TRUE(AdService::bannerShowing());
  ads().OpenNativeAd(0.f);
  EXPECT_TRUE(ads().isOpenYs);
  const auto rect = AdService::nativeRect("load_msg");
  ASSERT_TRUE(rect.has_value());
  // The computed ad's place across the screen, in the band under the result screens' reward
  // wheel and buttons down it.
  EXPECT_EQ(rect->min, glm::vec2(54.f, 1737.f));
  // 972 is nine tenths of the 1080 wide screen, which leaves 54 free on either side; the band is
  // 1900 - 1737 = 163 high.
  EXPECT_EQ(rect->max, glm::vec2(54.f + 972.f, 1900.f));
  EXPECT_FALSE(AdService::bannerShowing()) << "off huawei the native ad takes the banner's turn";

  // This only hides the ad while isOpenYs stays true, and CloseNoYsView brings back an ad that is
  // still open in that sense.
  ads().OpenNoYsView();
  EXPECT_FALSE(AdService::nativeShowing("load_msg"));
  EXPECT_TRUE(ads().isOpenYs) << "hidden, still open";
  ads().CloseNoYsView();
  EXPECT_TRUE(AdService::nativeShowing("load_msg"));

  // Ends the ad for good, unlike the hiding above: the flag falls, the banner returns, and a
  // second call finds nothing to do, so the log count stays at 1.
  ads().ClearNativeAd();
  EXPECT_EQ(logs.count("清理原生"), 1);
  EXPECT_FALSE(ads().isOpenYs);
  EXPECT_FALSE(AdService::nativeShowing("load_msg"));
  EXPECT_TRUE(AdService::bannerShowing()) << "closing it brings the banner back";
  ads().ClearNativeAd();
  EXPECT_EQ(logs.count("清理原生"), 1) << "nothing to clear";
  ads().CloseNoYsView();
  EXPECT_FALSE(AdService::nativeShowing("load_msg")) << "only an open native ad comes back";
}

TEST_F(AdGatewayTest, AnUnreadyLargeNativeAdIsSkippedSilently) {
  AdService::setAvailability(AdAvailability::Unavailable);
  logs.clear();
  ads().OpenNativeAd(0.f);
  frames(1);
  EXPECT_FALSE(ads().isOpenYs);
  EXPECT_FALSE(AdService::nativeShowing("load_msg"));
  // An ad that is not ready is an ordinary state, so neither an error nor a warning may be logged
  // for it.
  EXPECT_EQ(logs.count(mb::LogLevel::Error, ""), 0);
  EXPECT_EQ(logs.count(mb::LogLevel::Warning, ""), 0);
}

TEST_F(AdGatewayTest, OnHuaweiTheNativeAdNeverTouchesTheBannerWhichOpensOncePerRun) {
  GlobalDate::channel = "huawei";
  // Done before any OpenBanner call, because that call uses up this channel's single turn; a
  // banner seen now could only have come from closing the native ad.
  ads().OpenNativeAd(0.f);
  ads().CloseNativeAd();
  EXPECT_FALSE(AdService::bannerShowing()) << "closing the native ad opens no banner";
  ads().OpenBanner();
  EXPECT_TRUE(AdService::bannerShowing());
  ads().OpenNativeAd(0.f);
  EXPECT_TRUE(AdService::bannerShowing()) << "opening the native ad leaves the banner";
  ads().CloseNativeAd();
  ads().CloseBanner();
  EXPECT_FALSE(AdService::bannerShowing());
  // CloseBanner does not give the turn back, so this second open is ignored.
  ads().OpenBanner();
  EXPECT_FALSE(AdService::bannerShowing()) << "the banner opens at most once per run";

  // Changing the channel alone lifts the limit, on the same manager and after the turn was spent.
  GlobalDate::channel = "vivo";
  ads().OpenBanner();
  EXPECT_TRUE(AdService::bannerShowing()) << "other channels open it every time";
}

TEST_F(AdGatewayTest, TheNativeAdGeometryFollowsTheScreen) {
  struct Case {
    glm::ivec2 screen;
    std::array<int, 4> sizeAndPos;
  };
  // Each row gives width, height, x and y. On 1080 a tenth is 108, nine of them make 972 and half
  // of one is the margin of 54. On 1081 the whole tenth is still 108, so the width stays the same,
  // while the extra row moves y from 1049 to 1050.
  const Case cases[] = {
      {{1080, 1920}, {972, 544, 54, 1049}},
      {{720, 1280}, {648, 362, 36, 700}},
      {{1081, 1921}, {972, 544, 54, 1050}},  // whole tenths of the screen
      {{540, 960}, {486, 272, 27, 524}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    NativeAdManger::nativeSize = NativeAdManger::nativePos = glm::vec2(0.f);
    engine.screen().setSize(c.screen);
    EXPECT_EQ(NativeAdManger::GetNativeAdPosAndSize(), c.sizeAndPos);
  }
  // The properties keep what they computed first; the Get operations compute afresh.
  engine.screen().setSize({1080, 1920});
  // The last case left values for 540 by 960 behind, so the property still answers 486 by 272 on
  // the larger screen, where a fresh computation gives 972 by 544.
  EXPECT_EQ(NativeAdManger::NativeAdSize(), glm::vec2(486.f, 272.f));
  EXPECT_EQ(NativeAdManger::NativeAdPos(), glm::vec2(27.f, 524.f));
  EXPECT_EQ(NativeAdManger::GetNativeAdSize(), glm::vec2(972.f, 544.f));
}

}  // namespace
