// What the ad manager puts on the player's screen besides full-screen ads: the push ad and its
// counter, the floating tips, and the back key's exit dialogs.
#include <gtest/gtest.h>

#include <string>

#include "flow/GlobalDate.h"
#include "monetization/NativeAdManger.h"
#include "platform/publisher.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/TipWidget.h"
#include "support/engine_fixture.h"

namespace {

using mb::AdAvailability;
using mb::AdService;

// Counting these log lines shows how often the ad was really shown or hidden; nativeShowing alone
// would not reveal a repeated show.
constexpr const char* kPushShown = "Native ad 'mini_video' shown";
constexpr const char* kPushClosed = "Native ad 'mini_video' closed";

// Each test starts on the home screen with the ad manager already alive, and drives it through
// direct calls, key taps and button clicks. The exit dialog, the exit request, the service
// settings and the game state are static, so TearDown puts them back.
class AdScreensTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    mb::ServiceSettings s;
    s.interstitialFromLevel = 1;
    s.interstitialEveryLevels = 1;
    mb::CoreService::configure(s);
    // An exit request left behind by another test would spoil the checks on requested().
    mb::ProcessExit::clear();
    GlobalDate::channel.clear();
    GlobalDate::isOpenBanner = false;
    // The exit panel covers the push ad on the home screen but leaves it alone in FIGHT, so the
    // state has to be chosen explicitly.
    GlobalDate::gameState = GlobalDate::GameState::HOME;
    engine.screen().setSize({1080, 1920});
    scenes().registerScene("Game", [](mb::SceneManager& sm) { sm.create("GameRoot"); });
    scenes().loadSceneNow("Game");
    ASSERT_NE(NativeAdManger::Instance(), nullptr);  // up before any key, as in the game
  }
  void TearDown() override {
    AdService::close();
    mb::ExitDialog::hide();
    mb::ProcessExit::clear();
    mb::CoreService::configure({});
    GlobalDate::gameState = GlobalDate::GameState::NONE;
  }
  NativeAdManger& ads() { return *NativeAdManger::Instance(); }
  bool click(const char* button) {
    std::string error;
    return mb::CanvasSystem::of(engine).clickButton(button, error);
  }
  // A tapped key is acted on when a frame runs, so the helper runs one and callers can check the
  // result straight away.
  void escape() {
    engine.input().keyTapped("escape");
    frames(1);
  }
  // Tips are placed beside the template under its parent, so siblings named "Tip" are counted.
  // Inactive objects, the hidden template among them, and objects waiting for destruction are left
  // out.
  int tipsOnScreen() {
    const mb::GameObject* tmpl = ads().p_tip.get();
    // Without a template there is no parent to look under, and the count is 0.
    if (!tmpl) return 0;
    int n = 0;
    for (const mb::Transform* t : tmpl->transform().parent()->children()) {
      const mb::GameObject& go = t->gameObject();
      if (go.name() == "Tip" && !go.destroyPending() && go.activeInHierarchy()) ++n;
    }
    return n;
  }
  void useGameExitPanel() {
    // Starts from the current settings and changes one field, so the interstitial limits from
    // SetUp stay in force.
    mb::ServiceSettings s = mb::CoreService::settings();
    s.exitDialog = "game";
    mb::CoreService::configure(s);
  }
};

// ---------------------------------------------------------------- the push ad

TEST_F(AdScreensTest, TwoClosesThenTwoOpensHideThePushAdOnceAndShowItOnce) {
  // Each close adds one covering screen and each open takes one away: 0, 1, 2, 1, 0. The ad hides
  // on the step from 0 to 1 and returns only on the step back to 0.
  ads().OpenPushView();
  ASSERT_TRUE(AdService::nativeShowing("mini_video"));
  logs.clear();
  ads().ClosePushView();
  EXPECT_EQ(logs.count(kPushClosed), 1);
  EXPECT_FALSE(AdService::nativeShowing("mini_video"));
  ads().ClosePushView();
  EXPECT_EQ(logs.count(kPushClosed), 1) << "the second screen finds it closed";
  EXPECT_EQ(ads().closePushPanel, 2);
  ads().OpenPushView();
  EXPECT_EQ(logs.count(kPushShown), 0) << "one screen still covers it";
  EXPECT_FALSE(AdService::nativeShowing("mini_video"));
  ads().OpenPushView();
  EXPECT_EQ(logs.count(kPushShown), 1);
  EXPECT_TRUE(AdService::nativeShowing("mini_video"));
  EXPECT_EQ(ads().closePushPanel, 0);
}

TEST_F(AdScreensTest, AnOpenAtZeroShowsThePushAdInItsAreaAndLeavesTheCounterAtZero) {
  ASSERT_EQ(ads().closePushPanel, 0);
  ads().OpenPushView();
  EXPECT_EQ(ads().closePushPanel, 0);
  EXPECT_TRUE(ads().pushViewOpen);
  const auto rect = AdService::nativeRect("mini_video");
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(*rect, ads().m_push);
  // Two empty rectangles would also compare equal, so the area must be shown to have a size.
  EXPECT_FALSE(rect->empty());
  // If extra opens took the counter to -1, the next close would only bring it back to 0 and the ad
  // would stay on screen.
  ads().OpenPushView();
  EXPECT_EQ(ads().closePushPanel, 0) << "extra opens never drive it below 0";
  ads().ClosePushView();
  EXPECT_FALSE(AdService::nativeShowing("mini_video")) << "one close hides it after any number of opens";
}

TEST_F(AdScreensTest, ThePushAdWaitsForTheServiceToHaveOneReady) {
  AdService::setAvailability(AdAvailability::Unavailable);
  // The request is remembered while the service has nothing to show; once an ad is ready, the next
  // frame puts it up without a second call.
  ads().OpenPushView();
  frames(2);
  EXPECT_FALSE(AdService::nativeShowing("mini_video"));
  AdService::setAvailability(AdAvailability::Ready);
  frames(1);
  EXPECT_TRUE(AdService::nativeShowing("mini_video"));

  // Close and open leave a request waiting again, and the last close must cancel it. Otherwise the
  // ad would pop up over the covering screen as soon as one became ready.
  AdService::setAvailability(AdAvailability::Unavailable);
  ads().ClosePushView();
  ads().OpenPushView();
  ads().ClosePushView();  // covered again before the service had one
  AdService::setAvailability(AdAvailability::Ready);
  frames(2);
  EXPECT_FALSE(AdService::nativeShowing("mini_video")) << "a request withdrawn stays withdrawn";
}

// ---------------------------------------------------------------- tips

TEST_F(AdScreensTest, TheSameTipWithinAThirdOfASecondShowsOnceAndAnotherShowsAtOnce) {
  ads().PopTip("金币不足！");
  frames(1);
  ads().PopTip("金币不足！");
  EXPECT_EQ(tipsOnScreen(), 1);
  ads().PopTip("视频广告未观看完整！");
  EXPECT_EQ(tipsOnScreen(), 2) << "a different text shows at once";
  EXPECT_EQ(ads().ShownTip(), "视频广告未观看完整！") << "the newest";
  // The 0.3 s count from the last tip that was shown. At 0.25 s the repeat is refused and at 0.35
  // s it passes, so the refused attempt must not start the wait anew.
  seconds(0.25);
  ads().PopTip("视频广告未观看完整！");
  EXPECT_EQ(tipsOnScreen(), 2);
  seconds(0.1);
  ads().PopTip("视频广告未观看完整！");
  EXPECT_EQ(tipsOnScreen(), 3) << "past 0.3 s the same text shows again";
}

TEST_F(AdScreensTest, ATipRisesFadesAndGoesOnUnscaledTimeUnderTheTemplatesParent) {
  engine.time().setTimeScale(0.f);  // a paused game still shows its tips
  ads().PopTip("金币不足！");
  // No frame has run since PopTip, so the tip must be created within the call itself.
  mb::GameObject* tip = scenes().find("Tip");
  ASSERT_NE(tip, nullptr);
  mb::GameObject* tmpl = ads().p_tip.get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_FALSE(tmpl->activeSelf()) << "the template itself stays hidden";
  EXPECT_EQ(tip->transform().parent(), tmpl->transform().parent());
  const mb::GameObject& canvas = tmpl->transform().parent()->gameObject();
  EXPECT_GT(canvas.getComponent<mb::Canvas>()->sortingOrder, 100) << "above the game's canvases";
  EXPECT_EQ(tip->transform().find("Text")->gameObject().getComponent<mb::Text>()->text, "金币不足！");

  // Both helpers read the tip object directly and may be used only while it exists; after the last
  // wait the test looks it up by name instead.
  auto y = [&] { return tip->getComponent<mb::RectTransform>()->anchoredPosition().y; };
  auto alpha = [&] { return tip->getComponent<mb::CanvasGroup>()->alpha(); };
  // After 0.5 s the first rise has ended at kRiseY and the fade has not begun.
  seconds(0.5);
  EXPECT_NEAR(y(), tip_widget::kRiseY, 0.5f);
  EXPECT_FLOAT_EQ(alpha(), 1.f);
  // This is 1.2 s in all. The margins of 10 units and 0.05 make sure that height and alpha are
  // truly between their end values and not resting at one of them.
  seconds(0.7);  // halfway through the fade and the last climb
  EXPECT_GT(y(), tip_widget::kRiseY + 10.f);
  EXPECT_LT(y(), tip_widget::kLeaveY - 10.f);
  EXPECT_LT(alpha(), 0.9f);
  EXPECT_GT(alpha(), tip_widget::kFadeAlpha + 0.05f);
  EXPECT_EQ(ads().ShownTip(), "金币不足！");
  seconds(0.45);
  EXPECT_EQ(scenes().find("Tip"), nullptr) << "destroyed at the end of its climb";
  EXPECT_EQ(ads().ShownTip(), "");
}

TEST_F(AdScreensTest, TheTipTemplateOutlivesASceneLoad) {
  ads().PopTip("金币不足！");
  // Loading a scene takes the old scene's objects with it. The template has to survive, because
  // later tips are made from it.
  scenes().loadSceneNow("Game");
  frames(1);
  seconds(0.4);
  ads().PopTip("视频广告未观看完整！");
  EXPECT_NE(ads().p_tip.get(), nullptr);
  EXPECT_EQ(ads().ShownTip(), "视频广告未观看完整！");
}

// ---------------------------------------------------------------- the back key

TEST_F(AdScreensTest, TheBackKeyOpensThePlatformsDialogWhenItHasOne) {
  // Opened beforehand so that the test can see the back key close it.
  ads().OpenNativeAd(0.f);
  ASSERT_TRUE(ads().isOpenYs);
  escape();
  EXPECT_EQ(logs.count("---IsSupportExit"), 1);
  EXPECT_TRUE(mb::ExitDialog::showing());
  EXPECT_FALSE(ads().isOpenYs) << "the large native ad closes after the key";
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  escape();
  EXPECT_EQ(logs.count("---IsSupportExit"), 1) << "the open dialog takes the key";
  // Cancel takes away the dialog alone and must not leave an exit request behind.
  ASSERT_TRUE(click("ExitCancel"));
  EXPECT_FALSE(mb::ExitDialog::showing());
  EXPECT_FALSE(mb::ProcessExit::requested());
}

TEST_F(AdScreensTest, WithoutOneTheGamesOwnPanelPausesAndHidesThePushAdOnTheHomeScreen) {
  useGameExitPanel();
  // Brought up first, so that the panel has a push ad to cover and cancelling has one to give
  // back.
  ads().OpenPushView();
  ASSERT_TRUE(AdService::nativeShowing("mini_video"));
  escape();
  EXPECT_EQ(logs.count("---Not SupportExit"), 1);
  EXPECT_FALSE(mb::ExitDialog::showing()) << "not the platform's dialog";
  EXPECT_TRUE(ads().ExitPanelShown());
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.f);
  EXPECT_FALSE(AdService::nativeShowing("mini_video"));
  EXPECT_EQ(logs.count("<color=#21FF16><b>OPEN PlaqueAD:: </b></color>exit_game"), 1);

  // A repeated opening would raise the counter to 2; a single cancel would then leave it at 1 and
  // the push ad would stay hidden.
  escape();
  EXPECT_EQ(ads().closePushPanel, 1) << "a second press while the panel is up changes nothing";
  seconds(0.3);
  EXPECT_EQ(ads().exitPanel->transform().find("Window")->localScale(), glm::vec3(1.f))
      << "the window pops in although the game is paused";
  // Cancelling undoes everything the opening did: the panel goes, time runs again and the push
  // ad's cover is lifted.
  ASSERT_TRUE(click("ExitCancel"));
  EXPECT_FALSE(ads().ExitPanelShown());
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_TRUE(AdService::nativeShowing("mini_video"));
  EXPECT_EQ(ads().closePushPanel, 0);

  // Opening once more shows that a cancelled panel can return, and gives the confirm button
  // something to act on.
  escape();
  ASSERT_TRUE(click("ExitConfirm"));
  EXPECT_TRUE(mb::ProcessExit::requested());
}

TEST_F(AdScreensTest, InTheFightTheGamesPanelLeavesThePushAdCounterAlone) {
  useGameExitPanel();
  GlobalDate::gameState = GlobalDate::GameState::FIGHT;
  escape();
  EXPECT_TRUE(ads().ExitPanelShown());
  EXPECT_EQ(ads().closePushPanel, 0);
  ASSERT_TRUE(click("ExitCancel"));
  // Cancel must not lower what the opening did not raise. An OpenPushView at counter 0 would put
  // the push ad up in the middle of the fight.
  EXPECT_EQ(ads().closePushPanel, 0);
  EXPECT_FALSE(AdService::nativeShowing("mini_video")) << "no push ad in the fight";
}

}  // namespace
