// Camera maths: rays under screen points, points back to pixels, and which camera is main.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

// Checks how cameras turn pixels into world rays and world points back into pixels, and which
// camera Camera::main() picks as cameras are added, switched off and destroyed. makeCamera()
// places a camera and aims it at a target. Pixel coordinates depend on the screen size, or on the
// target texture's size if the camera has one, so the tests set that size before they project
// anything.
class CameraTest : public test::EngineTest {
 protected:
  Camera& makeCamera(glm::vec3 position, glm::vec3 target, const char* name = "Camera") {
    GameObject* go = scenes().create(name);
    go->transform().setPosition(position);
    go->transform().lookAt(target);
    return *go->addComponent<Camera>();
  }
};

TEST_F(CameraTest, TheScreenCentreLooksAlongForwardAndRightAndUpAreWhereThePlayerSeesThem) {
  engine.screen().setSize({540, 960});
  Camera& cam = makeCamera({0, 12, -10}, {0, 0, 2});
  const Ray centre = cam.screenPointToRay({270, 480});
  EXPECT_NEAR(glm::distance(centre.direction, cam.transform().forward()), 0.f, 1e-5f);
  EXPECT_NEAR(glm::distance(centre.origin, cam.transform().position()), 0.f, 1e-5f);

  // Ten units ahead projects to the centre pixel (270, 480), so one step right or up from there
  // must move only x or only y.
  const glm::vec3 ahead = cam.transform().position() + cam.transform().forward() * 10.f;
  const glm::vec3 right = cam.worldToScreenPoint(ahead + cam.transform().right());
  const glm::vec3 up = cam.worldToScreenPoint(ahead + cam.transform().up());
  EXPECT_GT(right.x, 270.f);
  EXPECT_NEAR(right.y, 480.f, 1e-2f);
  EXPECT_LT(up.y, 480.f) << "up on the screen is towards the top row";
  EXPECT_NEAR(up.x, 270.f, 1e-2f);
}

TEST_F(CameraTest, PointsOnAPixelsRayProjectBackToThatPixel) {
  struct Case {
    glm::ivec2 screen;
    float fov;
    glm::vec2 pixel;
  };
  // The cases cover the centre, the corners, tall, wide and square screens, narrow and wide fields
  // of view, and a fractional pixel.
  const Case cases[] = {
      {{540, 960}, 60, {270, 480}}, {{540, 960}, 60, {0, 0}},       {{540, 960}, 60, {539, 959}},
      {{540, 960}, 35, {100, 800}}, {{1920, 1080}, 90, {1500, 40}}, {{64, 64}, 60, {10.5f, 50.25f}},
  };
  for (const Case& c : cases) {
    engine.screen().setSize(c.screen);
    Camera& cam = makeCamera({3, 8, -6}, {0, 0, 4});
    cam.fieldOfView = c.fov;
    const Ray ray = cam.screenPointToRay(c.pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    for (float distance : {1.f, 7.5f, 40.f}) {
      const glm::vec3 back = cam.worldToScreenPoint(ray.at(distance));
      EXPECT_NEAR(back.x, c.pixel.x, 0.01f) << c.pixel.x << "," << c.pixel.y << " at " << distance;
      EXPECT_NEAR(back.y, c.pixel.y, 0.01f) << c.pixel.x << "," << c.pixel.y << " at " << distance;
      // The returned z is depth along the camera's forward axis, not distance along the ray. The
      // two agree at the centre pixel; towards the corners the depth is smaller.
      EXPECT_NEAR(back.z, distance * glm::dot(ray.direction, cam.transform().forward()), 1e-3f);
    }
  }
}

TEST_F(CameraTest, ARenderTargetCameraMeasuresItsTargetNotTheScreen) {
  engine.screen().setSize({540, 960});
  Camera& cam = makeCamera({0, 0, -5}, {0, 0, 0});
  cam.targetTexture = Texture::renderTarget(128, 64);
  EXPECT_EQ(cam.pixelSize(), glm::ivec2(128, 64));
  EXPECT_FLOAT_EQ(cam.aspect(), 2.f);
  // The camera looks straight at the origin, so it lands in the middle of the 128 by 64 target, at
  // (64, 32), whatever the screen's size.
  const glm::vec3 origin = cam.worldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(origin.x, 64.f, 1e-3f);
  EXPECT_NEAR(origin.y, 32.f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledScreenCameraAndFeedsThePointersWorldPosition) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& target = makeCamera({0, 5, 0}, {0, 0, 1}, "Minimap");
  target.targetTexture = Texture::renderTarget(32, 32);
  EXPECT_EQ(Camera::main(), &target) << "only a target camera: it will do";
  Camera& off = makeCamera({0, 5, 0}, {0, 0, 1}, "Off");
  off.setEnabled(false);
  Camera& screen = makeCamera({0, 10, -10}, {0, 0, 0}, "Main");
  EXPECT_EQ(Camera::main(), &screen);

  engine.screen().setSize({540, 960});
  // Connects the pointer to the cameras; pointerData() below then fills in a world position for a
  // pixel.
  installCameraRays(engine);
  const PointerData centre = engine.input().pointerData({270, 480});
  EXPECT_NEAR(glm::length(centre.worldPosition), 0.f, 1e-3f) << "the camera looks at the origin";
  // With the screen camera inactive and "Off" disabled, the choice falls back to the camera that
  // films into a texture.
  screen.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), &target);
  engine.scenes().destroy(&target.gameObject());
  EXPECT_EQ(Camera::main(), nullptr) << "a camera on its way out no longer counts";
  engine.frame(1.f / 60.f);
  EXPECT_EQ(Camera::main(), nullptr);
  // Reactivating the object is enough to make its camera main again.
  screen.gameObject().setActive(true);
  EXPECT_EQ(Camera::main(), &screen);
}

}  // namespace
}  // namespace mb
