// The silent device: each voice keeps its clip position on the engine's unscaled time.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/engine.h"

namespace mb {

namespace {

// Plays clips on paper only: a voice works out where its clip would be from the engine clock, so
// nothing has to tick it. Starting a play copies the clip's length and marks the time; later
// queries compute the position from that mark. With no engine the clock reads 0. The backend keeps
// weak references to the voices it hands out, and releases those still alive when it is destroyed.
double now() { return Engine::exists() ? Engine::get().time().unscaledTime() : 0.0; }

class NullVoice final : public AudioVoice {
 public:
  void play(const ClipRef& clip, float gain, float pitch, bool loop) override {
    if (released_) return;
    length_ = clip ? clip->length() : 0.f;
    gain_ = gain, pitch_ = pitch, loop_ = loop;
    playing_ = length_ > 0.f;
    offset_ = 0.0;
    since_ = now();
  }
  void stop() override { playing_ = false, offset_ = 0.0; }
  // Running out does not clear playing_; the end is worked out on each query. A 2 s clip at pitch
  // 2 stops counting as playing after 1 s.
  bool isPlaying() const override { return playing_ && (loop_ || position() < length_); }
  void setGain(float gain) override { gain_ = gain; }
  void setPitch(float pitch) override {
    // Banks the time so far at the old pitch: 1 s at pitch 1, then 1 s at pitch 2, gives 3 s
    // rather than 4.
    fold();
    pitch_ = pitch;
  }
  void setLoop(bool loop) override {
    if (!isPlaying()) playing_ = false;  // a finished play does not come back
    fold();
    loop_ = loop;
  }
  VoiceState state() const override {
    VoiceState s;
    s.playing = isPlaying();
    s.gain = gain_, s.pitch = pitch_, s.loop = loop_;
    const double p = position();
    // The position of a looping voice keeps growing, so it is wrapped here: 5 s into a 2 s clip
    // reads as 1 s.
    s.offset = s.playing ? static_cast<float>(loop_ && length_ > 0.f ? std::fmod(p, length_) : p) : 0.f;
    return s;
  }
  void release() override { released_ = true, playing_ = false; }
  bool released() const override { return released_; }

 private:
  // Seconds into the clip (unwrapped); an engine restarted under the voice counts as no time.
  double position() const { return offset_ + std::max(0.0, now() - since_) * pitch_; }
  void fold() {
    offset_ = position();
    since_ = now();
  }

  float length_ = 0.f, gain_ = 1.f, pitch_ = 1.f;
  bool loop_ = false, playing_ = false, released_ = false;
  double offset_ = 0.0, since_ = 0.0;
};

class NullBackend final : public AudioBackend {
 public:
  ~NullBackend() override {
    for (auto& weak : voices_)
      if (auto v = weak.lock()) v->release();
  }
  AudioBackendKind kind() const override { return AudioBackendKind::Null; }
  std::shared_ptr<AudioVoice> createVoice() override {
    // Drops the entries of voices nobody holds any more, or the list would grow with every voice
    // made.
    std::erase_if(voices_, [](const std::weak_ptr<AudioVoice>& w) { return w.expired(); });
    auto v = std::make_shared<NullVoice>();
    voices_.push_back(v);
    return v;
  }
  void setMasterGain(float gain) override { master_ = gain; }
  float masterGain() const override { return master_; }
  int voiceCount() const override {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const std::weak_ptr<AudioVoice>& w) { return !w.expired(); }));
  }

 private:
  std::vector<std::weak_ptr<AudioVoice>> voices_;
  float master_ = 1.f;
};

}  // namespace

std::unique_ptr<AudioBackend> createNullAudioBackend() { return std::make_unique<NullBackend>(); }

}  // namespace mb
