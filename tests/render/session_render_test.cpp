// A session that renders: what the script runner's screenshot command and the window rely on.
#include <gtest/gtest.h>

#include "app/session.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/window.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

TEST(SessionRender, OffscreenFramesFollowTheDrawableAndCanBeSavedAtAnyTime) {
  log::setConsole(false);
  test::TempDir dir;
  app::SessionConfig config;
  config.headless = false;
  config.offscreen = true;
  config.size = {120, 200};
  app::Session session(config);
  std::string error;
  // A machine that cannot give an OpenGL context says nothing about the session, so the test is
  // skipped there, not failed.
  if (!session.openDisplay(error)) GTEST_SKIP() << "no OpenGL context offscreen: " << error;
  ASSERT_NE(session.window(), nullptr);
  EXPECT_EQ(session.engine().screen().size(), session.window()->drawableSize());
  // A bare scene: the loading screen's interface would cover the whole frame.
  session.engine().scenes().registerScene("Bare", [](SceneManager&) {});
  session.engine().scenes().loadSceneNow("Bare");

  // openDisplay alone draws nothing; until frame() has run there is no picture to save, and the
  // call has to report that.
  EXPECT_FALSE(session.screenshot(dir / "early.png", error)) << "no frame yet";
  RenderSettings::current().fog = true;
  GameObject* cam = session.engine().scenes().create("Camera");
  // The camera has nothing to look at, so the whole frame is background, which takes the fog
  // colour while fog is on. That makes the expected pixel known.
  cam->addComponent<Camera>();
  session.frame(app::Session::kHeadlessFrameTime);
  ASSERT_TRUE(session.screenshot(dir / "now.png", error)) << error;
  EXPECT_GT(std::filesystem::file_size(dir / "now.png"), 0u);

  Image frame;
  ASSERT_TRUE(session.renderer().readFrame(frame, error)) << error;
  EXPECT_EQ(glm::ivec2(frame.width, frame.height), glm::ivec2(120, 200));
  const glm::vec3 fog = RenderSettings::current().fogColor;
  // The first two bytes are the red and green of one corner pixel; the margin of 2 allows for
  // rounding to 8 bits.
  EXPECT_NEAR(frame.rgba[0], fog.r * 255, 2);
  EXPECT_NEAR(frame.rgba[1], fog.g * 255, 2);
  EXPECT_FALSE(session.quitRequested());
  // These settings are shared by the whole process, so fog left on would reach the next test.
  RenderSettings::reset();
}

TEST(SessionRender, AHeadlessSessionDrawsNothingAndSaysSo) {
  log::setConsole(false);
  test::TempDir dir;
  // The default configuration is headless and 540x960, and openDisplay is not called: frames run,
  // but no window exists.
  app::Session session({});
  session.start();
  session.frame(app::Session::kHeadlessFrameTime);
  std::string error;
  EXPECT_FALSE(session.screenshot(dir / "x.png", error));
  EXPECT_NE(error.find("headless"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
  EXPECT_EQ(session.window(), nullptr);
  EXPECT_EQ(session.engine().screen().size(), glm::ivec2(540, 960));
}

}  // namespace
}  // namespace mb
