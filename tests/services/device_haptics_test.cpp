// Haptic feedback as debug lines at the adjustable amplitudes; the device's answers.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/haptics.h"
#include "support/engine_fixture.h"

namespace {

using mb::HapticFeedback;
using mb::HapticStrength;

// Observes haptics through the debug lines they log, and checks the device queries against the
// engine's screen. The log level, the amplitudes and the on/off switch outlive a test, so SetUp
// lowers the level to let debug lines through and TearDown puts everything back. The level is
// saved first, but the amplitudes are restored from constants, which have to match the defaults:
// one test expects 0.6 for Medium without setting it.
class HapticsTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    previous = mb::log::level();
    mb::log::setLevel(mb::LogLevel::Debug);
  }
  void TearDown() override {
    mb::log::setLevel(previous);
    mb::haptics::setAmplitude(HapticStrength::Light, 0.3f);
    mb::haptics::setAmplitude(HapticStrength::Medium, 0.6f);
    mb::haptics::setAmplitude(HapticStrength::Heavy, 1.f);
    mb::haptics::setEnabled(true);
  }
  mb::LogLevel previous = mb::LogLevel::Info;
};

TEST_F(HapticsTest, EachKindIsOneDebugLineAtItsStrengthsAmplitude) {
  // Three different values, so the amplitude in each line shows which strength the kind was mapped
  // to.
  mb::haptics::setAmplitude(HapticStrength::Light, 0.25f);
  mb::haptics::setAmplitude(HapticStrength::Medium, 0.5f);
  mb::haptics::setAmplitude(HapticStrength::Heavy, 0.75f);
  // Seven kinds share three strengths. Selection goes with Light, success and warning with Medium,
  // and failure with Heavy.
  const std::pair<HapticFeedback, const char*> kinds[] = {
      {HapticFeedback::Selection, "Haptic: selection at amplitude 0.25"},
      {HapticFeedback::Success, "Haptic: success at amplitude 0.50"},
      {HapticFeedback::Warning, "Haptic: warning at amplitude 0.50"},
      {HapticFeedback::Failure, "Haptic: failure at amplitude 0.75"},
      {HapticFeedback::LightImpact, "Haptic: light impact at amplitude 0.25"},
      {HapticFeedback::MediumImpact, "Haptic: medium impact at amplitude 0.50"},
      {HapticFeedback::HeavyImpact, "Haptic: heavy impact at amplitude 0.75"},
  };
  for (const auto& [kind, line] : kinds) {
    logs.clear();
    mb::haptics::play(kind);
    // Must be an ASSERT, since the next lines index the first entry.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].level, mb::LogLevel::Debug);
    EXPECT_EQ(logs.lines()[0].text, line);
  }
  logs.clear();
  mb::haptics::setEnabled(false);
  mb::haptics::play(HapticFeedback::HeavyImpact);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(HapticsTest, AmplitudesOutsideTheRangeAreClampedAndNaNIsRefused) {
  // 3 is brought down to 1 and -1 up to 0, with one warning for each.
  mb::haptics::setAmplitude(HapticStrength::Heavy, 3.f);
  EXPECT_EQ(mb::haptics::amplitude(HapticStrength::Heavy), 1.f);
  mb::haptics::setAmplitude(HapticStrength::Light, -1.f);
  EXPECT_EQ(mb::haptics::amplitude(HapticStrength::Light), 0.f);
  // NaN compares false with both limits, so it needs its own check. The old value stays, and an
  // error is logged instead of a warning.
  mb::haptics::setAmplitude(HapticStrength::Medium, std::nanf(""));
  EXPECT_EQ(mb::haptics::amplitude(HapticStrength::Medium), 0.6f);
  EXPECT_EQ(logs.count(mb::LogLevel::Warning, "clamped"), 2);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "NaN"), 1);
}

TEST_F(HapticsTest, TheDeviceIsNoIPhoneAndItsSafeAreaIsTheScreens) {
  static_assert(!mb::device::isIPhone());
  // With no safe area set, the answer follows the screen's size; once set, it is returned as
  // given.
  engine.screen().setSize({540, 960});
  EXPECT_EQ(mb::device::safeArea(), glm::ivec4(0, 0, 540, 960));
  engine.screen().setSafeArea({0, 40, 540, 900});
  EXPECT_EQ(mb::device::safeArea(), glm::ivec4(0, 40, 540, 900));
}

}  // namespace
