/*
 * Steps the two loading screens through simulated time and checks how far their bars have come and
 * when the game scene opens. The fixture registers a loading scene and a game scene whose
 * preparation takes a known 60 frames, then creates the bar and label that a test hands to its
 * loader. LoadingController opens its scene by name once the scene is prepared and three seconds
 * have passed for the services; LoadingPanel runs a fixed animation and opens build index one, for
 * which the game scene is registered second. The builder of the game scene notes the channel at
 * that moment, which shows that the services came first.
 */
#include <gtest/gtest.h>

#include "flow/GlobalDate.h"
#include "platform/crash.h"
#include "platform/publisher.h"
#include "platform/ui.h"
#include "screens/LoadingController.h"
#include "screens/LoadingPanel.h"
#include "support/engine_fixture.h"

namespace {

using mb::LogLevel;

class LoadingTest : public mb::test::EngineTest {
 protected:
  // The crash reporter and the channel are static and outlive a test, so they are reset before
  // anything can read them. The bar and label come after loadSceneNow so that they belong to the
  // loading scene.
  void SetUp() override {
    mb::CrashReporter::resetForTests();
    GlobalDate::channel.clear();
    mb::CoreService::configure({"vivo"});
    scenes().registerScene("Loading", [](mb::SceneManager&) {});
    scenes().registerScene("Game", [this](mb::SceneManager& s) {
      channelAtGameStart = GlobalDate::channel;
      s.create("GameRoot");
    });
    // A game scene that takes one second (60 frames) to prepare.
    for (int i = 0; i < 60; ++i) scenes().addScenePreparation("Game", {"step", 1.f, [] {}});
    scenes().loadSceneNow("Loading");
    bar = scenes().create("Bar")->addComponent<mb::UiImage>();
    text = scenes().create("Label")->addComponent<mb::Text>();
  }
  bool inGame() { return scenes().activeScene() == "Game"; }

  // The scene owns both objects, so a test may read them only until the game scene has replaced
  // it.
  mb::UiImage* bar = nullptr;
  mb::Text* text = nullptr;
  std::string channelAtGameStart;
};

// The checkpoints add up to 0.5, 1.5, 2.9 and 3.1 seconds. Preparation is over after one second,
// so from then on the services' three seconds are what holds the scene back.
TEST_F(LoadingTest, ControllerBarFollowsTheLoadAndWaitsThreeSecondsForTheServices) {
  LoadingController* loader = scenes().create("Loader")->addComponent<LoadingController>();
  loader->sceneName = "Game";
  loader->crashAppId = "test-app";
  loader->fill_image = bar;
  bar->fillAmount = 0.f;

  seconds(0.5);
  // After 30 of the 60 steps the fill is checked loosely, as the exact value depends on how the
  // frames fall.
  EXPECT_GT(bar->fillAmount, 0.2f) << "half of the preparation done";
  EXPECT_LT(bar->fillAmount, 0.6f);
  seconds(1.0);
  EXPECT_NEAR(bar->fillAmount, 0.9f, 1e-5f) << "prepared: held just short of full";
  EXPECT_TRUE(loader->sceneLoaded);
  EXPECT_FALSE(loader->servicesDone);
  seconds(1.4);  // 2.9 s
  EXPECT_FALSE(inGame());
  EXPECT_NEAR(bar->fillAmount, 0.9f, 1e-5f);
  seconds(0.2);  // past 3 s
  EXPECT_TRUE(inGame());
  EXPECT_EQ(logs.count("开始加载场景时间："), 1);
}

// One frame is enough for the crash reporter and the channel to be set up; the four seconds
// afterwards outlast the three-second wait.
TEST_F(LoadingTest, BothLoadersStartTheServicesAndTheChannelIsThereBeforeTheGame) {
  LoadingController* loader = scenes().create("Loader")->addComponent<LoadingController>();
  loader->sceneName = "Game";
  loader->crashAppId = "test-app";
  frames(1);
  EXPECT_TRUE(mb::CrashReporter::initialised());
  EXPECT_TRUE(mb::CrashReporter::handlerEnabled());
  EXPECT_EQ(mb::CrashReporter::appId(), "test-app");
  EXPECT_EQ(GlobalDate::channel, "vivo");
  EXPECT_EQ(logs.count(LogLevel::Info, "渠道：vivo"), 1);
  seconds(4);
  ASSERT_TRUE(inGame());
  EXPECT_EQ(channelAtGameStart, "vivo");
}

TEST_F(LoadingTest, PanelRunsItsFiveSecondBarAndOpensBuildIndexOne) {
  LoadingPanel* panel = scenes().create("Loader")->addComponent<LoadingPanel>();
  panel->sliderBar = bar;
  panel->loadingText = text;
  frames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.05f);
  EXPECT_EQ(text->text, "正在加载中......(5%)");
  // Half a second of real time passes before the bar moves, then 2.5 s of the animation.
  seconds(0.5 + 2.5);
  // The bar starts at 0.05 and covers the other 0.95 in five seconds, so 2.5 seconds bring it to
  // 0.525.
  EXPECT_NEAR(bar->fillAmount, 0.05f + 0.95f * 0.5f, 0.01f);
  // Compared through the bar's own value, because the fill is only near 0.525 and its percentage
  // could fall on either side of a whole number.
  EXPECT_EQ(text->text, LoadingPanel::ProgressText(bar->fillAmount));
  EXPECT_FALSE(inGame());
  seconds(2.4);  // about 4.9 s into the animation
  EXPECT_FALSE(inGame());
  seconds(0.2);
  EXPECT_TRUE(inGame());
}

// The fraction is cut off and not rounded: 0.525 is 52.5 percent and reads 52. Values outside 0 to
// 1 are held at 0 and 100.
TEST(LoadingPanelText, PercentIsTheWholePartClampedToAHundred) {
  const std::pair<float, const char*> cases[] = {
      {0.525f, "正在加载中......(52%)"}, {0.05f, "正在加载中......(5%)"},
      {1.2f, "正在加载中......(100%)"},   {-0.1f, "正在加载中......(0%)"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(LoadingPanel::ProgressText(value), text) << value;
}

}  // namespace
