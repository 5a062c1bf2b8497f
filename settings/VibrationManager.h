#pragma once
// The haptic feedback the game asks for, by kind.
#include "platform/haptics.h"

class VibrationManager {
 public:
  static void VibrateSelection() { mb::haptics::play(mb::HapticFeedback::Selection); }
  static void VibrateSuccess() { mb::haptics::play(mb::HapticFeedback::Success); }
  static void VibrateWarning() { mb::haptics::play(mb::HapticFeedback::Warning); }
  static void VibrateFailure() { mb::haptics::play(mb::HapticFeedback::Failure); }
  static void VibrateLight() { mb::haptics::play(mb::HapticFeedback::LightImpact); }
  static void VibrateMedium() { mb::haptics::play(mb::HapticFeedback::MediumImpact); }
  static void VibrateHeavy() { mb::haptics::play(mb::HapticFeedback::HeavyImpact); }

  VibrationManager() = delete;
};
