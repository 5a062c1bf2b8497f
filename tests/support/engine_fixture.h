#pragma once
// A headless engine driven frame by frame at 1/60 s, as the runner drives it.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"

namespace mb::test {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // Frames of 1/60 s until `seconds` of real time have passed.
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  SceneManager& scenes() { return engine.scenes(); }

  LogCapture logs;
  Engine engine;
};

}  // namespace mb::test
