// The local ad layer and the exit dialog, driven frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/publisher.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

using mb::AdAvailability;
using mb::AdService;

// Runs the ad and exit services on a bare scene with a three-second countdown. Completions are
// collected in results, so both their outcome and their number can be checked.
class AdsTest : public mb::test::EngineTest {
 protected:
  // The services and the exit request are static, so each test sets them anew; a request left by
  // an earlier test would make the exit checks meaningless.
  void SetUp() override {
    mb::ServiceSettings s;
    s.adCountdownSeconds = 3.0;
    mb::CoreService::configure(s);
    mb::ProcessExit::clear();
    scenes().registerScene("Game", [](mb::SceneManager& sm) { sm.create("GameRoot"); });
    scenes().loadSceneNow("Game");
  }
  // Puts back the default settings, or the short countdown would carry over into other tests.
  void TearDown() override { mb::CoreService::configure({}); }

  void show(const char* placement = "rewarded_revive") {
    AdService::show(placement, [this](bool ok) { results.push_back(ok); });
  }
  // Presses a button by name through the canvas. False means that the press did not happen, as
  // when the button is not there; the reason in error is dropped.
  bool click(const char* button) {
    std::string error;
    return mb::CanvasSystem::of(engine).clickButton(button, error);
  }
  // Empty if the object or its "Text" child is missing, so a comparison fails without a crash.
  std::string labelOf(const char* object) {
    mb::GameObject* go = scenes().find(object);
    if (!go) return {};
    mb::Transform* text = go->transform().find("Text");
    return text ? text->gameObject().getComponent<mb::Text>()->text : std::string();
  }

  // One entry per completed ad, in the order of completion: true for watched, false for closed
  // early, refused or failed.
  std::vector<bool> results;
};

TEST_F(AdsTest, ARewardedAdWatchedToTheEndSucceedsOnceEvenWithTheGamePaused) {
  ASSERT_TRUE(AdService::isReady("rewarded_revive"));
  // With the time scale at zero, scaled time stands still. The countdown has to run on real time,
  // or the close button would never come.
  engine.time().setTimeScale(0.f);  // the game pauses under the ad; the countdown must not
  show();
  frames(1);
  ASSERT_TRUE(AdService::showing());
  EXPECT_EQ(labelOf("AdLabel"), "广告");
  EXPECT_FALSE(click("AdClose")) << "no close button during the countdown";
  seconds(2.5);
  EXPECT_TRUE(AdService::showing());
  EXPECT_FALSE(click("AdClose"));
  EXPECT_TRUE(results.empty());
  // 2.5 and 0.6 seconds make 3.1, just past the countdown.
  seconds(0.6);
  ASSERT_TRUE(click("AdClose"));
  EXPECT_TRUE(results.empty()) << "the completion runs in a later frame";
  frames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(AdService::showing());
  // Ten idle frames show that the completion is not repeated.
  frames(10);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(scenes().find("AdOverlay"), nullptr);
}

TEST_F(AdsTest, AnAdClosedEarlyFailsAndTheNextOneStartsAFreshCountdown) {
  show();
  seconds(1);
  // One second of the three has passed, so closing now counts as not watched.
  AdService::close();
  frames(1);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(AdService::showing());

  show("interstitial_level");
  frames(1);
  // One frame after the start about 2.98 seconds are left. A countdown carried over from the first
  // ad would stand near 2.
  EXPECT_GT(AdService::countdownLeft(), 2.9f);
  seconds(3.1);
  AdService::close();  // the countdown ran out: watched
  frames(1);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

// The refused ad completes first, with false, while the first has no result yet. One entry in
// results therefore proves that the first ad was neither ended nor replaced.
TEST_F(AdsTest, AnAdWhileAnotherShowsFailsAndLeavesTheFirstRunning) {
  show();
  show("second");
  frames(1);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(AdService::showing());
  EXPECT_EQ(logs.count(mb::LogLevel::Warning, "another ad is on screen"), 1);
}

// Being ready does not promise success: Unavailable already says no in isReady, while Fail says
// yes and breaks down when shown. Callers get the same false in both cases.
TEST_F(AdsTest, AnAdThatIsNotReadyOrFailsCompletesWithFalseAndNoOverlay) {
  struct Case {
    AdAvailability availability;
    bool ready;
    const char* logged;
  };
  for (const Case& c : {Case{AdAvailability::Unavailable, false, "is not ready"},
                        Case{AdAvailability::Fail, true, "failed to play"}}) {
    SCOPED_TRACE(AdService::availabilityName(c.availability));
    results.clear();
    AdService::setAvailability(c.availability);
    EXPECT_EQ(AdService::isReady("rewarded_revive"), c.ready);
    show();
    // The completion waits for a frame, so a caller can finish its own work after show() before
    // the callback runs.
    EXPECT_TRUE(results.empty()) << "never inside show()";
    EXPECT_FALSE(AdService::showing());
    frames(1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(scenes().find("AdOverlay"), nullptr);
    EXPECT_EQ(logs.count(mb::LogLevel::Warning, c.logged), 1);
  }
}

// From level 3 the odd levels qualify: 5 is two past 3 and shows an ad, 8 is five past it and does
// not. Below 3 there is none, even at the odd level 1.
TEST_F(AdsTest, TheServiceDecidesWhichLevelsGetAnInterstitial) {
  // From level 3, every second level.
  const std::pair<int, bool> levels[] = {{0, false}, {1, false}, {2, false}, {3, true},
                                         {4, false}, {5, true},  {7, true},  {8, false}};
  for (const auto& [level, shows] : levels)
    EXPECT_EQ(AdService::shouldShowInterstitial(level), shows) << level;
  AdService::setAvailability(AdAvailability::Unavailable);
  // Level 3 would qualify, so the refusal here comes from the availability alone.
  EXPECT_FALSE(AdService::shouldShowInterstitial(3));
}

TEST_F(AdsTest, NativeAndBannerPlaceholdersFillTheirScreenRectangles) {
  engine.screen().setSize({540, 960});
  const mb::UiRect native{{40.f, 600.f}, {500.f, 840.f}};
  const mb::UiRect banner{{0.f, 880.f}, {540.f, 960.f}};
  AdService::showNative(native);
  AdService::showBanner(banner);
  frames(1);
  // The rectangles are worked out by the layout, so it has to run after the panels exist and
  // before they are read.
  mb::CanvasSystem::of(engine).layout();
  const std::pair<const char*, mb::UiRect> panels[] = {{"AdNativePanel", native}, {"AdBannerPanel", banner}};
  for (const auto& [name, rect] : panels) {
    mb::GameObject* panel = scenes().find(name);
    ASSERT_NE(panel, nullptr) << name;
    const mb::UiRect& got = panel->getComponent<mb::RectTransform>()->screenRect();
    EXPECT_NEAR(got.min.x, rect.min.x, 0.5f) << name;
    EXPECT_NEAR(got.min.y, rect.min.y, 0.5f) << name;
    EXPECT_NEAR(got.max.x, rect.max.x, 0.5f) << name;
    EXPECT_NEAR(got.max.y, rect.max.y, 0.5f) << name;
  }
  EXPECT_TRUE(AdService::nativeShowing());
  AdService::hideNative();
  frames(1);
  EXPECT_FALSE(AdService::nativeShowing());
  EXPECT_EQ(scenes().find("AdNativePanel"), nullptr);
  // The two placeholders are independent: hiding the native one leaves the banner up.
  EXPECT_NE(scenes().find("AdBannerPanel"), nullptr);

  // Both x values are 10, so the width is zero although the height is 40. One empty side is enough
  // to be refused, and at once, without a frame in between.
  AdService::showNative({{10.f, 10.f}, {10.f, 50.f}});
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "rectangle is empty"), 1);
  EXPECT_FALSE(AdService::nativeShowing());
}

// The overlay and its callback must survive the change of scene; otherwise a caller would wait for
// a result that does not come.
TEST_F(AdsTest, AnAdOutlivesASceneLoad) {
  show();
  frames(1);
  scenes().loadScene("Game");
  seconds(3.1);
  ASSERT_TRUE(click("AdClose"));
  frames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdsTest, TheExitDialogCancelsOrAsksTheProcessToEnd) {
  mb::ExitDialog::show();
  frames(1);
  ASSERT_TRUE(mb::ExitDialog::showing());
  ASSERT_TRUE(click("ExitCancel"));
  frames(1);
  EXPECT_FALSE(mb::ExitDialog::showing());
  EXPECT_EQ(scenes().find("ExitDialog"), nullptr);
  // Cancel closes the dialog and leaves no request behind, which the second half relies on.
  EXPECT_FALSE(mb::ProcessExit::requested());

  mb::ExitDialog::show();
  frames(1);
  ASSERT_TRUE(click("ExitConfirm"));
  // Confirming merely records a request, visible at once, and the process runs on; the dialog
  // itself goes in the next frame.
  EXPECT_TRUE(mb::ProcessExit::requested());
  frames(1);
  EXPECT_FALSE(mb::ExitDialog::showing());
}

}  // namespace
