/*
 * Holds the store keys of the player's settings and the static functions that read and write them.
 * No object is ever made: the values live in the preference store, and the only state kept in
 * memory is the gamepad switch's copy with its stale mark.
 */
#pragma once
// The player's settings, each read from and written to the preference store at once.
class UserConfig {
 public:
  // The strings are the names under which players' choices are already saved. Changing one makes
  // the saved choice unreachable, and the setting reads as its default again.
  static constexpr const char* Key_SoundFX = "UserConfig_SoundFX";
  static constexpr const char* Key_AmbiantSound = "UserConfig_AmbiantSound";
  static constexpr const char* Key_Vibration = "UserConfig_Vibration";
  static constexpr const char* Key_Notifications = "UserConfig_Notifications";
  static constexpr const char* Key_AutoConnectFacebook = "UserConfig_AutoConnectFacebook";
  static constexpr const char* Key_ShowControls = "UserConfig_ShowControls";
  static constexpr const char* Key_GamepadButtons = "UserConfig_GamepadButtons";
  static constexpr const char* Key_EasyMode = "UserConfig_EasyMode";
  static constexpr const char* Key_LeftHanded = "UserConfig_LeftHanded";
  // The double c is what stored data has always used.
  static constexpr const char* Key_BatterySaver = "UsercConfig_BatterySaver";
  static constexpr const char* Key_QualityLevel = "UserConfig_QualityLevel";
  static constexpr const char* Key_SoundFXVolume = "UserConfig_SoundFXVolume";
  static constexpr const char* Key_BackgroundMusicVolume = "UserConfig_BackgroundMusicVolume";

  static bool SoundFX();
  static void SetSoundFX(bool isON);
  static bool AmbiantSound();
  static void SetAmbiantSound(bool isON);
  // VibrationManager asks this before each effect it plays, so a change of the switch takes hold
  // at the next vibration with no notice sent.
  static bool Vibration();
  static void SetVibration(bool isON);
  static bool Notifications();
  static void SetNotification(bool isON);
  static bool AutoConnectFacebook();
  static void SetFacebookAutoLogin(bool isON);
  static bool ShowControls();
  static void SetShowControls(bool isON);
  // Cached: another writer's change to the store shows only after SetGamepadButtons.
  static bool GamepadButtons();
  static void SetGamepadButtons(bool isON);
  static bool EasyMode();
  static void SetEasyMode(bool isON);
  static bool LeftHanded();
  static void SetLeftHanded(bool isON);
  static bool BatterySaver();
  static void SetBatterySaver(bool isON);
  static int QualityLevel();
  static void SetQualityLevel(int level);

  // True means the copy below must be read again from the store. It starts true so that the first
  // GamepadButtons() call loads the stored value.
  static inline bool modifiedGamepadSetting = true;
  // Meaningful only while modifiedGamepadSetting is false; this starting value is replaced by the
  // first read.
  static inline bool cacheGamepadButtons = false;

  UserConfig() = delete;
};
