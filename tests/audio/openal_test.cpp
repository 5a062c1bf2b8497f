// The same emitters on OpenAL Soft itself, through its null output driver (no sound card needed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_backend.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

// OpenAL Soft reads its driver list once, at its first call: set it before any test runs.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

ClipRef clipOf(float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = "tone";
  c->samples.assign(static_cast<size_t>(seconds * 44100.f), 1000);
  return c;
}

// Polls until `done` holds or `limit` of real time has passed (the device mixes on its own thread).
template <class F>
bool within(std::chrono::milliseconds limit, F done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class OpenAlTest : public test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    Audio::initialise(AudioBackendKind::OpenAL);
    ASSERT_EQ(Audio::backend(), AudioBackendKind::OpenAL) << "OpenAL Soft's null driver did not open";
  }
  void TearDown() override {
    Audio::setMasterVolume(1.f);
    Audio::shutdown();
  }
  AudioSource* source(ClipRef clip) {
    auto* s = scenes().create("Speaker")->addComponent<AudioSource>();
    s->setClip(std::move(clip));
    return s;
  }
};

TEST_F(OpenAlTest, GainPitchAndLoopReachTheSource) {
  AudioSource* s = source(clipOf(1.f));
  s->setVolume(0.35f);
  s->setPitch(1.75f);
  s->setLoop(true);
  s->play();
  VoiceState v = audioSourceVoice(*s)->state();
  EXPECT_TRUE(v.playing);
  EXPECT_FLOAT_EQ(v.gain, 0.35f);
  EXPECT_FLOAT_EQ(v.pitch, 1.75f);
  EXPECT_TRUE(v.loop);
  s->setPitch(0.5f);
  s->setVolume(0.9f);
  s->setLoop(false);
  v = audioSourceVoice(*s)->state();
  EXPECT_FLOAT_EQ(v.pitch, 0.5f);
  EXPECT_FLOAT_EQ(v.gain, 0.9f);
  EXPECT_FALSE(v.loop);
  Audio::setMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.5f);
}

TEST_F(OpenAlTest, AShortClipStopsByItselfALoopDoesNot) {
  AudioSource* once = source(clipOf(0.05f));
  AudioSource* looped = source(clipOf(0.05f));
  looped->setLoop(true);
  once->setPitch(2.f);
  once->play();
  looped->play();
  EXPECT_TRUE(once->isPlaying());
  EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return !once->isPlaying(); }));
  // The loop has gone round several times by now: its position moves and it still plays.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_LT(audioSourceVoice(*looped)->state().offset, 0.05f + 1e-3f);
  looped->stop();
  EXPECT_FALSE(looped->isPlaying());
}

TEST_F(OpenAlTest, OneShotsOverlapOnTheirOwnSources) {
  AudioSource* s = source(clipOf(2.f));
  s->play();
  s->playOneShot(clipOf(2.f), 0.5f);
  s->playOneShot(clipOf(2.f));
  EXPECT_EQ(s->oneShotsPlaying(), 2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Audio::voiceCount(), 3);
  s->stop();
  EXPECT_EQ(s->oneShotsPlaying(), 0);
}

TEST_F(OpenAlTest, SourcesGiveBackTheirAlSourcesAndSurviveTheDeviceClosing) {
  AudioSource* a = source(clipOf(1.f));
  AudioSource* b = source(clipOf(1.f));
  a->play();
  b->setLoop(true);
  b->play();
  EXPECT_EQ(Audio::voiceCount(), 2);
  scenes().destroy(&a->gameObject());
  frames(1);
  EXPECT_EQ(Audio::voiceCount(), 1);
  Audio::shutdown();  // b still holds a voice: it is released with the device
  EXPECT_FALSE(b->isPlaying());
  b->setPitch(1.5f);
  b->stop();
  scenes().destroy(&b->gameObject());
  frames(1);
}

TEST_F(OpenAlTest, TheAuthoredClipsUploadAndPlay) {
  AudioClips::clear();
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  AudioSource* s = source(AudioClips::get("coin"));
  s->play();
  EXPECT_TRUE(s->isPlaying());
  s->playOneShot(AudioClips::get("ambient_snow"));
  EXPECT_EQ(s->oneShotsPlaying(), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, ""), 0);
  AudioClips::clear();
}

// A clip asked to play while the worker still makes it: the voice counts as playing with its
// settings at once, sounds once the samples land and Audio::update runs; one stopped while
// waiting stays silent.
TEST_F(OpenAlTest, AClipStillBeingSynthesisedPlaysOnceItsSamplesLand) {
  AudioClips::clear();
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  const ClipRef bed = AudioClips::get("ambient_forest");
  const ClipRef alarm = AudioClips::get("boss_alarm");
  ASSERT_TRUE(bed->synthesising);
  ASSERT_TRUE(alarm->synthesising);
  AudioSource* ambient = source(bed);
  ambient->setVolume(0.4f);
  ambient->setLoop(true);
  ambient->play();
  AudioSource* cancelled = source(alarm);
  cancelled->play();
  cancelled->stop();

  EXPECT_TRUE(ambient->isPlaying());
  VoiceState v = audioSourceVoice(*ambient)->state();
  EXPECT_FLOAT_EQ(v.gain, 0.4f);
  EXPECT_TRUE(v.loop);
  EXPECT_EQ(v.offset, 0.f) << "nothing to play yet";

  AudioClips::finish();
  ASSERT_FALSE(bed->synthesising);
  ASSERT_FALSE(bed->samples.empty());
  Audio::update();
  EXPECT_TRUE(within(std::chrono::seconds(5), [&] {
    return audioSourceVoice(*ambient)->state().offset > 0.f;
  })) << "the bed sounds once its samples are there";
  EXPECT_TRUE(ambient->isPlaying());
  EXPECT_FALSE(cancelled->isPlaying());
  EXPECT_EQ(logs.count(LogLevel::Error, ""), 0);
  ambient->stop();
  AudioClips::clear();
}

}  // namespace
}  // namespace mb
