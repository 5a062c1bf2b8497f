/*
 * Plays haptic effects only while the player's vibration switch is on. Medium vibrations also grow
 * stronger with each call, and RecordVibrations() and ResetVibrations() bring the amplitudes back.
 */
#include "settings/VibrationManager.h"

#include <algorithm>

#include "settings/UserConfig.h"

void VibrationManager::Play(mb::HapticFeedback kind) {
  if (UserConfig::Vibration()) mb::haptics::play(kind);
}

void VibrationManager::VibrateMedium() {
  if (!UserConfig::Vibration()) return;
  // The raise stays in the service and adds up: from 0.6, one call gives about 0.659 and the
  // seventh reaches the cap of 1.
  const float raised = mb::haptics::amplitude(mb::HapticStrength::Medium) + kMediumRaise;
  mb::haptics::setAmplitude(mb::HapticStrength::Medium, std::min(raised, 1.f));
  mb::haptics::play(mb::HapticFeedback::MediumImpact);
}

void VibrationManager::RecordVibrations() {
  light_ = mb::haptics::amplitude(mb::HapticStrength::Light);
  medium_ = mb::haptics::amplitude(mb::HapticStrength::Medium);
  heavy_ = mb::haptics::amplitude(mb::HapticStrength::Heavy);
}

// Before any RecordVibrations() call this sets the fields' starting values.
void VibrationManager::ResetVibrations() {
  mb::haptics::setAmplitude(mb::HapticStrength::Light, light_);
  mb::haptics::setAmplitude(mb::HapticStrength::Medium, medium_);
  mb::haptics::setAmplitude(mb::HapticStrength::Heavy, heavy_);
}
