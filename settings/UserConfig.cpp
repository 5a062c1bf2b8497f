/*
 * Maps each setting to one entry of the preference store, with its default given at the read:
 * sound, ambience, vibration and shown controls start on, the other switches off. Getters go to
 * the store at each call, except GamepadButtons(), which keeps a copy that its setter marks stale.
 */
#include "settings/UserConfig.h"

#include "settings/StoreFlags.h"

bool UserConfig::SoundFX() { return ReadFlag(Key_SoundFX, true); }
void UserConfig::SetSoundFX(bool isON) { WriteFlag(Key_SoundFX, isON); }

bool UserConfig::AmbiantSound() { return ReadFlag(Key_AmbiantSound, true); }
void UserConfig::SetAmbiantSound(bool isON) { WriteFlag(Key_AmbiantSound, isON); }

bool UserConfig::Vibration() { return ReadFlag(Key_Vibration, true); }
void UserConfig::SetVibration(bool isON) { WriteFlag(Key_Vibration, isON); }

bool UserConfig::Notifications() { return ReadFlag(Key_Notifications, false); }
void UserConfig::SetNotification(bool isON) { WriteFlag(Key_Notifications, isON); }

bool UserConfig::AutoConnectFacebook() { return ReadFlag(Key_AutoConnectFacebook, false); }
void UserConfig::SetFacebookAutoLogin(bool isON) { WriteFlag(Key_AutoConnectFacebook, isON); }

bool UserConfig::ShowControls() { return ReadFlag(Key_ShowControls, true); }
void UserConfig::SetShowControls(bool isON) { WriteFlag(Key_ShowControls, isON); }

// The first call reads the store because modifiedGamepadSetting starts true; later calls return
// the copy without a store read until the setter raises the mark again.
bool UserConfig::GamepadButtons() {
  if (modifiedGamepadSetting) {
    cacheGamepadButtons = ReadFlag(Key_GamepadButtons, false);
    modifiedGamepadSetting = false;
  }
  return cacheGamepadButtons;
}

void UserConfig::SetGamepadButtons(bool isON) {
  WriteFlag(Key_GamepadButtons, isON);
  // The copy is not updated here, only marked stale. Without this line the getter would go on
  // returning the old value after a write.
  modifiedGamepadSetting = true;
}

bool UserConfig::EasyMode() { return ReadFlag(Key_EasyMode, false); }
void UserConfig::SetEasyMode(bool isON) { WriteFlag(Key_EasyMode, isON); }

bool UserConfig::LeftHanded() { return ReadFlag(Key_LeftHanded, false); }
void UserConfig::SetLeftHanded(bool isON) { WriteFlag(Key_LeftHanded, isON); }

bool UserConfig::BatterySaver() { return ReadFlag(Key_BatterySaver, false); }
void UserConfig::SetBatterySaver(bool isON) { WriteFlag(Key_BatterySaver, isON); }

// The one setting here that is a number rather than a flag; it is returned as stored, and an
// absent key reads as 3.
int UserConfig::QualityLevel() { return mb::PlayerPrefs::GetInt(Key_QualityLevel, 3); }
void UserConfig::SetQualityLevel(int level) { mb::PlayerPrefs::SetInt(Key_QualityLevel, level); }
