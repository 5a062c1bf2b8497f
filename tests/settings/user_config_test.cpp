/*
 * Checks how the player's options are kept in PlayerPrefs: the key, the default and the reading
 * rule of each on/off flag, the unclamped quality level, and the gamepad option, which is cached.
 * Most checks write through UserConfig and read the store directly, or the reverse, so a wrong key
 * can't cancel itself out. The flags share one table and one loop.
 */
#include "settings/UserConfig.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using mb::PlayerPrefs;

class UserConfigTest : public mb::test::EngineTest {
 protected:
  // The cached gamepad value is static and outlives a test. Raising this flag makes the next read
  // go to the store again instead of returning what an earlier test left.
  void SetUp() override { UserConfig::modifiedGamepadSetting = true; }
};

struct FlagCase {
  const char* key;
  bool (*get)();
  void (*set)(bool);
  bool defaultOn;
};

// The keys are compared letter for letter, including the extra c in the battery saver's: a
// corrected spelling would no longer find what players have already saved. A new on/off option
// needs only a row here.
const FlagCase kFlags[] = {
    {"UserConfig_SoundFX", UserConfig::SoundFX, UserConfig::SetSoundFX, true},
    {"UserConfig_AmbiantSound", UserConfig::AmbiantSound, UserConfig::SetAmbiantSound, true},
    {"UserConfig_Vibration", UserConfig::Vibration, UserConfig::SetVibration, true},
    {"UserConfig_Notifications", UserConfig::Notifications, UserConfig::SetNotification, false},
    {"UserConfig_AutoConnectFacebook", UserConfig::AutoConnectFacebook, UserConfig::SetFacebookAutoLogin, false},
    {"UserConfig_ShowControls", UserConfig::ShowControls, UserConfig::SetShowControls, true},
    {"UserConfig_EasyMode", UserConfig::EasyMode, UserConfig::SetEasyMode, false},
    {"UserConfig_LeftHanded", UserConfig::LeftHanded, UserConfig::SetLeftHanded, false},
    {"UsercConfig_BatterySaver", UserConfig::BatterySaver, UserConfig::SetBatterySaver, false},
};

TEST_F(UserConfigTest, EveryFlagHasItsDefaultItsExactKeyAndReadsTrueOnlyForOne) {
  for (const FlagCase& f : kFlags) {
    SCOPED_TRACE(f.key);
    EXPECT_EQ(f.get(), f.defaultOn) << "nothing stored yet";
    f.set(true);
    // The fallback of -1 is neither stored value, so a setter that wrote under another key can't
    // pass.
    EXPECT_EQ(PlayerPrefs::GetInt(f.key, -1), 1);
    EXPECT_TRUE(f.get());
    f.set(false);
    EXPECT_EQ(PlayerPrefs::GetInt(f.key, -1), 0);
    EXPECT_FALSE(f.get());
    // The getters test for exactly 1, not for non-zero, so 2, -1 and 100 all read as off, even for
    // flags that default to on.
    for (int stray : {2, -1, 100}) {
      PlayerPrefs::SetInt(f.key, stray);
      EXPECT_FALSE(f.get()) << stray;
    }
    // The float replaces the integer under the same key. The integer read then finds nothing and
    // falls back: SoundFX reads on, EasyMode off.
    PlayerPrefs::SetFloat(f.key, 1.f);
    EXPECT_EQ(f.get(), f.defaultOn) << "a value of another kind reads as absent";
  }
}

TEST_F(UserConfigTest, QualityLevelDefaultsToThreeAndIsStoredUnchanged) {
  EXPECT_EQ(UserConfig::QualityLevel(), 3);
  UserConfig::SetQualityLevel(7);
  EXPECT_EQ(PlayerPrefs::GetInt("UserConfig_QualityLevel", 0), 7);
  EXPECT_EQ(UserConfig::QualityLevel(), 7);
  // Negative levels come back as they are, so code that uses the level as an index has to check
  // its range.
  UserConfig::SetQualityLevel(-2);
  EXPECT_EQ(UserConfig::QualityLevel(), -2);
}

TEST_F(UserConfigTest, GamepadButtonsIgnoresOtherWritersUntilItsOwnSetter) {
  EXPECT_FALSE(UserConfig::GamepadButtons());
  PlayerPrefs::SetInt(UserConfig::Key_GamepadButtons, 1);  // another writer
  EXPECT_FALSE(UserConfig::GamepadButtons()) << "still the cached value";
  UserConfig::SetGamepadButtons(true);
  EXPECT_TRUE(UserConfig::GamepadButtons());
  // The read just before has filled the cache with true, so this direct write stays unseen until
  // the setter is called again.
  PlayerPrefs::SetInt(UserConfig::Key_GamepadButtons, 0);
  EXPECT_TRUE(UserConfig::GamepadButtons());
  UserConfig::SetGamepadButtons(false);
  EXPECT_FALSE(UserConfig::GamepadButtons());
}

TEST_F(UserConfigTest, VolumeKeysAreOnlyNamed) {
  EXPECT_STREQ(UserConfig::Key_SoundFXVolume, "UserConfig_SoundFXVolume");
  EXPECT_STREQ(UserConfig::Key_BackgroundMusicVolume, "UserConfig_BackgroundMusicVolume");
}

}  // namespace
