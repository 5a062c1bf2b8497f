/*
 * Checks that UIWorldToCam gives its object the main camera's direction, keeps doing so when the
 * camera turns, and leaves its position alone.
 */
#include <gtest/gtest.h>

#include "platform/render.h"
#include "screens/UIWorldToCam.h"
#include "support/engine_fixture.h"

namespace {

class WorldToCamTest : public mb::test::EngineTest {};

TEST_F(WorldToCamTest, ALabelLooksTheWayTheCameraLooks) {
  mb::GameObject* cam = scenes().create("Main Camera");
  cam->addComponent<mb::Camera>();
  cam->transform().setPosition({0, 14, -12});
  cam->transform().lookAt({0, 0, 7});
  mb::GameObject* label = scenes().create("LifeLabel");
  // Off the camera's line of sight, so a label turned towards the camera's position would not have
  // the direction expected here.
  label->transform().setPosition({3, 1, 2});
  label->addComponent<UIWorldToCam>();
  frames(2);
  EXPECT_NEAR(glm::distance(label->transform().forward(), cam->transform().forward()), 0.f, 1e-4f);

  // It follows a camera that moves.
  cam->transform().lookAt({5, 0, 20});
  frames(1);
  EXPECT_NEAR(glm::distance(label->transform().forward(), cam->transform().forward()), 0.f, 1e-4f);
  EXPECT_FLOAT_EQ(label->transform().position().x, 3.f) << "only turns";
}

}  // namespace
