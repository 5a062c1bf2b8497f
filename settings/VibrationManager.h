#pragma once
// The haptic feedback the game asks for, by kind; each only while the player's vibration
// switch is on.
#include "platform/haptics.h"

class VibrationManager {
 public:
  // How much each medium vibration raises the medium amplitude, on the 0..255 scale of the
  // platforms that vibrate by amplitude; it stops at the strongest the service accepts.
  static constexpr float kMediumRaise = 15.f / 255.f;

  static void VibrateSelection() { Play(mb::HapticFeedback::Selection); }
  static void VibrateSuccess() { Play(mb::HapticFeedback::Success); }
  static void VibrateWarning() { Play(mb::HapticFeedback::Warning); }
  static void VibrateFailure() { Play(mb::HapticFeedback::Failure); }
  static void VibrateLight() { Play(mb::HapticFeedback::LightImpact); }
  static void VibrateMedium();
  static void VibrateHeavy() { Play(mb::HapticFeedback::HeavyImpact); }
  static bool HapticsSupported() { return true; }

  // The amplitudes as they were when the game started, and back to them.
  static void RecordVibrations();
  static void ResetVibrations();

  VibrationManager() = delete;

 private:
  static void Play(mb::HapticFeedback kind);
  static inline float light_ = 0.3f, medium_ = 0.6f, heavy_ = 1.f;
};
