/*
 * Starts headless sessions on a temporary folder and checks that the seed, the data folder and the
 * silent audio device are in place, and that the device is closed with the session.
 */
#include "app/session.h"

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "support/temp_dir.h"

namespace mb::app {
namespace {

// Compares the first number drawn with that of a fresh generator, so start() must not have drawn
// any itself.
TEST(Session, TheSeedSeedsTheGamesGeneratorAndTheDataFolderHoldsTheStore) {
  test::TempDir dir;
  Session session({dir.path(), 77, true});
  session.start();
  EXPECT_EQ(session.engine().random().nextUint(), Random(77).nextUint());
  EXPECT_TRUE(session.engine().prefs().persistent());
  PlayerPrefs::SetInt("LM_CurrentLevel", 3);
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
  EXPECT_EQ(session.state()["level"], 3);
}

TEST(Session, AHeadlessSessionPlaysItsClipsSilentlyAndClosesTheDeviceAtTheEnd) {
  test::TempDir dir;
  {
    Session session({dir.path(), 1, true});
    session.start();
    EXPECT_EQ(Audio::backend(), AudioBackendKind::Null);
    ASSERT_TRUE(AudioClips::has("coin"));
    auto* speaker = session.engine().scenes().create("Speaker")->addComponent<AudioSource>();
    speaker->setClip(AudioClips::get("coin"));
    speaker->play();
    EXPECT_TRUE(speaker->isPlaying());
    // The limit of 30 frames keeps a clip that never ends from hanging the test.
    for (int i = 0; i < 30 && speaker->isPlaying(); ++i) session.frame(Session::kHeadlessFrameTime);
    EXPECT_FALSE(speaker->isPlaying());  // the coin is shorter than half a second
  }
  // The inner block has destroyed the session by now.
  EXPECT_FALSE(Audio::initialised());
  AudioClips::clear();
}

}  // namespace
}  // namespace mb::app
