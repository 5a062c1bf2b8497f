// The game's vibrations: each kind through the haptics layer while the player's switch is on,
// none while it is off (whatever the haptics layer was told), and the medium ones growing.
#include <gtest/gtest.h>

#include "platform/haptics.h"
#include "settings/UserConfig.h"
#include "settings/VibrationManager.h"
#include "support/engine_fixture.h"

namespace {

class VibrationTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    previous = mb::log::level();
    // Above this level the haptic lines would be dropped and Felt() would count none, even with
    // every vibration working.
    mb::log::setLevel(mb::LogLevel::Debug);  // a vibration on the desktop is a debug line
    // The layer itself stays on throughout, so silence can only come from the player's switch.
    mb::haptics::setEnabled(true);
    // Notes the starting strengths, to which ResetVibrations returns in TearDown; the growth would
    // otherwise carry over into later tests.
    VibrationManager::RecordVibrations();
  }
  void TearDown() override {
    VibrationManager::ResetVibrations();
    mb::log::setLevel(previous);
  }
  // Counts by the common prefix, so every kind of vibration adds one.
  int Felt() { return logs.count("Haptic: "); }
  mb::LogLevel previous = mb::LogLevel::Info;
};

TEST_F(VibrationTest, EveryKindVibratesOnlyWhileThePlayersSwitchIsOn) {
  void (*const kinds[])() = {VibrationManager::VibrateSelection, VibrationManager::VibrateSuccess,
                             VibrationManager::VibrateWarning,   VibrationManager::VibrateFailure,
                             VibrationManager::VibrateLight,     VibrationManager::VibrateMedium,
                             VibrationManager::VibrateHeavy};
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    UserConfig::SetVibration(on);
    logs.clear();
    for (auto vibrate : kinds) vibrate();
    // Seven kinds, one line each. The log is cleared after the switch is set, so only these calls
    // are counted.
    EXPECT_EQ(Felt(), on ? 7 : 0);
  }
  EXPECT_TRUE(VibrationManager::HapticsSupported());
}

TEST_F(VibrationTest, EachMediumVibrationIsAShadeStrongerUpToTheStrongest) {
  UserConfig::SetVibration(true);
  const float start = mb::haptics::amplitude(mb::HapticStrength::Medium);
  VibrationManager::VibrateMedium();
  EXPECT_NEAR(mb::haptics::amplitude(mb::HapticStrength::Medium), start + 15.f / 255.f, 1e-6f);
  // Forty steps of 15/255 add about 2.35, enough to reach the top of 1 from any start, so the
  // later calls test the cap.
  for (int i = 0; i < 40; ++i) VibrationManager::VibrateMedium();
  EXPECT_FLOAT_EQ(mb::haptics::amplitude(mb::HapticStrength::Medium), 1.f);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, ""), 0) << "never past what the layer accepts";
  EXPECT_FLOAT_EQ(mb::haptics::amplitude(mb::HapticStrength::Light), 0.3f) << "the others stay";
  VibrationManager::ResetVibrations();
  EXPECT_FLOAT_EQ(mb::haptics::amplitude(mb::HapticStrength::Medium), start);
}

}  // namespace
