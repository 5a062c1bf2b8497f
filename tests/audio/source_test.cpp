/*
 * Tests AudioSource on the null device, where a play is only time kept and state held, so no sound
 * card is needed. A test puts a clip of known length on a source in the scene and steps engine
 * frames with frames() or seconds(); a play ends by the engine's clock, not by real time. What
 * reached the device is read from the voice's state and from Audio::voiceCount(). The device is
 * static state that the fixture opens and closes around each of its tests; the last test does both
 * itself.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/audio_backend.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

// Each sample is 1000, as only the length matters here: 0.5 s makes 22050 samples. The sample rate
// stays at the clip's default, which must be 44100 for the length to come out in seconds.
ClipRef clipOf(float seconds, std::string name = "tone") {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->samples.assign(static_cast<size_t>(seconds * 44100.f), 1000);
  return c;
}

class SourceTest : public test::EngineTest {
 protected:
  void SetUp() override { Audio::initialise(AudioBackendKind::Null); }
  void TearDown() override {
    // Master volume is static, and a test here lowers it; without this the change could reach the
    // next test.
    Audio::setMasterVolume(1.f);
    Audio::shutdown();
  }
  AudioSource* source(ClipRef clip = clipOf(0.5f)) {
    auto* s = scenes().create("Speaker")->addComponent<AudioSource>();
    s->setClip(std::move(clip));
    return s;
  }
  // The time a play lasts, to the frame, advancing at most `limit` seconds.
  double playTime(AudioSource& s, double limit = 5.0) {
    const double start = engine.time().unscaledTime();
    while (s.isPlaying() && engine.time().unscaledTime() - start < limit) frames(1);
    return engine.time().unscaledTime() - start;
  }
};

TEST_F(SourceTest, APlayLastsTheClipsLengthOverThePitch) {
  struct Case {
    float length, pitch;
  };
  for (const Case c : {Case{0.5f, 1.f}, Case{0.5f, 2.f}, Case{1.2f, 0.5f}, Case{0.25f, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << c.length << " s at pitch " << c.pitch);
    AudioSource* s = source(clipOf(c.length));
    s->setPitch(c.pitch);
    EXPECT_FLOAT_EQ(s->clipLength(), c.length);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // 1.2 s at pitch 0.5 must last 2.4 s, and 0.25 s at 1.5 about 0.167 s. The 1.5 frames of 1/60
    // s allow for playTime() counting in whole frames.
    EXPECT_NEAR(playTime(*s), c.length / c.pitch, 1.5 / 60);
    EXPECT_FALSE(s->isPlaying());
  }
}

TEST_F(SourceTest, PitchChangedHalfWayPlaysTheRestFaster) {
  AudioSource* s = source(clipOf(1.f));
  s->play();
  seconds(0.5);
  s->setPitch(2.f);  // the last half second of clip now takes a quarter
  // An end time fixed once at play() would give 0.5 s here.
  EXPECT_NEAR(playTime(*s), 0.25, 1.5 / 60);
}

TEST_F(SourceTest, LoopKeepsPlayingUntilStopped) {
  AudioSource* s = source(clipOf(0.2f));
  s->setLoop(true);
  s->play();
  seconds(1.0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(audioSourceVoice(*s)->state().loop);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  // Turning the loop off mid-play lets the clip run out.
  s->play();
  seconds(0.5);
  s->setLoop(false);
  // After 0.5 s the 0.2 s clip is half way through its third round, so about 0.1 s is left to run.
  EXPECT_LT(playTime(*s), 0.2);
}

TEST_F(SourceTest, StopEndsAPlayAndPlayRestartsIt) {
  AudioSource* s = source(clipOf(0.5f));
  s->play();
  seconds(0.2);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  frames(5);
  EXPECT_FALSE(s->isPlaying());
  s->play();
  seconds(0.3);
  s->play();  // from the start again
  // 0.3 s had been played, so a play() that merely carried on would end after 0.2 s.
  EXPECT_NEAR(playTime(*s), 0.5, 1.5 / 60);
}

TEST_F(SourceTest, OneShotsOverlapEachOtherAndTheClip) {
  AudioSource* s = source(clipOf(1.f));
  const ClipRef shot = clipOf(0.3f, "shot");
  s->play();
  s->playOneShot(shot);
  seconds(0.1);
  s->playOneShot(shot, 0.5f);
  s->playOneShot(shot);
  EXPECT_EQ(s->oneShotsPlaying(), 3);
  EXPECT_TRUE(s->isPlaying());
  seconds(0.25);  // the first has ended, the two later ones have not
  // At 0.35 s the shot due to end at 0.3 s is gone; the two begun at 0.1 s last until 0.4 s.
  EXPECT_EQ(s->oneShotsPlaying(), 2);
  seconds(0.1);
  EXPECT_EQ(s->oneShotsPlaying(), 0);
  EXPECT_TRUE(s->isPlaying());  // one-shots never touch the clip
  // A burst beyond the voices a source keeps takes over the oldest instead of piling up.
  for (int i = 0; i < 20; ++i) s->playOneShot(shot);
  // A source keeps eight one-shot voices, so twelve of the twenty lost theirs to later ones.
  EXPECT_EQ(s->oneShotsPlaying(), 8);
  s->stop();
  EXPECT_EQ(s->oneShotsPlaying(), 0);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, VolumeAndPitchReachTheVoiceAndNonsenseIsRefused) {
  AudioSource* s = source();
  s->setVolume(0.4f);
  s->setPitch(1.5f);
  s->play();
  VoiceState v = audioSourceVoice(*s)->state();
  EXPECT_FLOAT_EQ(v.gain, 0.4f);
  EXPECT_FLOAT_EQ(v.pitch, 1.5f);
  s->setVolume(0.8f);
  EXPECT_FLOAT_EQ(audioSourceVoice(*s)->state().gain, 0.8f);
  s->setVolume(7.f);
  EXPECT_FLOAT_EQ(s->volume(), 1.f);  // clamped

  for (float bad : {0.f, -1.f, NAN, INFINITY}) s->setPitch(bad);
  EXPECT_EQ(logs.count(LogLevel::Warning, "pitch"), 4);
  EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
  s->setVolume(-0.5f);
  // Too high is clamped to 1, but a negative volume is refused: the old value stays instead of
  // dropping to 0.
  EXPECT_FLOAT_EQ(s->volume(), 1.f);

  Audio::setMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.25f);
  // Comparisons with NaN are false, so a plain clamp would let it through.
  Audio::setMasterVolume(NAN);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.25f);
  EXPECT_EQ(logs.count(LogLevel::Warning, "master volume"), 1);
}

TEST_F(SourceTest, CloneTakesTheTemplatesSettingsNotItsPlayback) {
  AudioSource* tmpl = source(clipOf(0.7f));
  tmpl->setVolume(0.3f);
  tmpl->setPitch(1.25f);
  tmpl->setLoop(true);
  tmpl->setPlayOnAwake(true);
  tmpl->play();
  AudioSource* copy = scenes().create("Copy")->addComponent<AudioSource>();
  copy->cloneFrom(*tmpl);
  EXPECT_EQ(copy->clip(), tmpl->clip());
  EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
  EXPECT_FLOAT_EQ(copy->pitch(), 1.25f);
  EXPECT_TRUE(copy->loop());
  EXPECT_TRUE(copy->playOnAwake());
  // The template is playing and its play-on-awake flag was copied, yet neither starts the copy,
  // whose object was awake before the cloning.
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_FLOAT_EQ(copy->clipLength(), 0.7f);
}

TEST_F(SourceTest, PlayOnAwakeStartsWhenTheObjectWakes) {
  GameObject* go = scenes().create("Later");
  // Inactive first, so that the clip and the flag are set before the component wakes.
  go->setActive(false);
  auto* s = go->addComponent<AudioSource>();
  s->setClip(clipOf(0.5f));
  s->setPlayOnAwake(true);
  EXPECT_FALSE(s->isPlaying());
  go->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->setActive(false);  // disabling silences it
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, DestroyedSourcesGiveBackTheirVoicesAndStaySafe) {
  AudioSource* a = source();
  AudioSource* b = source();
  a->play();
  a->playOneShot(clipOf(0.1f));
  b->play();
  // Two voices for a, its clip and its one-shot, and one for b.
  EXPECT_EQ(Audio::voiceCount(), 3);
  Ref<AudioSource> ref(a);
  scenes().destroy(&a->gameObject());
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Audio::voiceCount(), 1);
  scenes().destroy(b);
  frames(1);
  EXPECT_EQ(Audio::voiceCount(), 0);
  EXPECT_EQ(scenes().findObjectsOfType<AudioSource>().size(), 0u);
}

TEST_F(SourceTest, ClosingTheDeviceUnderPlayingSourcesSilencesThem) {
  AudioSource* s = source();
  s->setLoop(true);
  s->play();
  Audio::shutdown();
  EXPECT_FALSE(s->isPlaying());
  // The voice went with the device, so these calls reach a source that has none and must do no
  // harm.
  s->stop();
  s->setPitch(2.f);
  Audio::initialise(AudioBackendKind::Null);
  s->play();  // a fresh voice on the new device
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Audio::voiceCount(), 1);
}

TEST_F(SourceTest, NoClipIsOneLineAndNothingPlays) {
  AudioSource* s = source(nullptr);
  s->play();
  s->playOneShot(nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->clipLength(), 0.f);
  EXPECT_EQ(logs.count(LogLevel::Warning, "no clip"), 2);
}

TEST(AudioDevice, AnUnopenableDeviceFallsBackToTheNullOneWithOneLine) {
  LogCapture logs;
  Audio::initialise(AudioBackendKind::OpenAL, "no such sound card");
  // The fallback counts as an open device, so it has to be shut down like the other.
  EXPECT_TRUE(Audio::initialised());
  EXPECT_EQ(Audio::backend(), AudioBackendKind::Null);
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.count(LogLevel::Warning, "null device"), 1);
  Audio::shutdown();
  EXPECT_FALSE(Audio::initialised());
}

}  // namespace
}  // namespace mb
