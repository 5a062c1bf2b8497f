// OpenAL Soft: one context on one device; a voice is an AL source, a clip an AL buffer
// made on its first play and kept until the device closes.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/log.h"

namespace mb {

namespace {

// Logs the first failure of each kind of call only: a broken device would otherwise fill the log.
bool alOk(const char* what) {
  const ALenum err = alGetError();
  if (err == AL_NO_ERROR) return true;
  static std::map<std::string, bool> reported;
  if (!reported[what]) {
    reported[what] = true;
    log::errorf("OpenAL: {} failed: {}", what, alGetString(err) ? alGetString(err) : "unknown error");
  }
  return false;
}

class OpenAlBackend;

class OpenAlVoice final : public AudioVoice {
 public:
  OpenAlVoice(OpenAlBackend& backend, ALuint source) : backend_(&backend), source_(source) {}
  ~OpenAlVoice() override { release(); }

  void play(const ClipRef& clip, float gain, float pitch, bool loop) override;
  void stop() override {
    if (released_) return;
    waiting_.reset();
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alOk("stopping a source");
  }
  bool isPlaying() const override {
    if (released_) return false;
    if (waiting_) return true;
    ALint s = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &s);
    return s == AL_PLAYING;
  }
  void setGain(float gain) override {
    if (!released_) alSourcef(source_, AL_GAIN, gain);
  }
  void setPitch(float pitch) override {
    if (!released_) alSourcef(source_, AL_PITCH, pitch);
  }
  void setLoop(bool loop) override {
    if (!released_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  VoiceState state() const override {
    VoiceState s;
    if (released_) return s;
    ALint looping = AL_FALSE;
    alGetSourcef(source_, AL_GAIN, &s.gain);
    alGetSourcef(source_, AL_PITCH, &s.pitch);
    alGetSourcei(source_, AL_LOOPING, &looping);
    alGetSourcef(source_, AL_SEC_OFFSET, &s.offset);
    s.loop = looping == AL_TRUE;
    s.playing = isPlaying();
    return s;
  }
  void release() override;
  bool released() const override { return released_; }
  // Starts the clip it was asked to play once its samples have landed.
  void startWhenReady() {
    if (!waiting_ || waiting_->synthesising) return;
    const ClipRef clip = std::move(waiting_);
    waiting_.reset();
    start(clip);
  }

 private:
  void start(const ClipRef& clip);

  OpenAlBackend* backend_;
  ALuint source_;
  bool released_ = false;
  ClipRef waiting_;  // asked to play while still being synthesised
};

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  ~OpenAlBackend() override {
    for (auto& weak : voices_)
      if (auto v = weak.lock()) v->release();
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alOk("deleting buffers");
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    if (!alcCloseDevice(device_)) log::warn("OpenAL: the sound device did not close cleanly");
  }

  AudioBackendKind kind() const override { return AudioBackendKind::OpenAL; }
  std::shared_ptr<AudioVoice> createVoice() override {
    std::erase_if(voices_, [](const std::weak_ptr<AudioVoice>& w) { return w.expired(); });
    ALuint source = 0;
    alGenSources(1, &source);
    if (!alOk("creating a source (the device has no voice left)")) return nullptr;
    // Game sounds are not placed in space: heard as they are, wherever the camera is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alOk("setting up a source");
    auto v = std::make_shared<OpenAlVoice>(*this, source);
    voices_.push_back(v);
    return v;
  }
  void setMasterGain(float gain) override {
    alListenerf(AL_GAIN, gain);
    alOk("setting the master volume");
  }
  float masterGain() const override {
    ALfloat gain = 1.f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
  }
  int voiceCount() const override {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const std::weak_ptr<AudioVoice>& w) { return !w.expired(); }));
  }
  void update() override {
    for (auto& weak : voices_)
      if (auto v = weak.lock()) static_cast<OpenAlVoice&>(*v).startWhenReady();
  }

  // The clip's buffer, uploaded on first use; 0 (logged) when the device refuses it.
  ALuint bufferFor(const ClipRef& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.id;
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (!alOk("creating a buffer")) return 0;
    alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
    if (!alOk("uploading a clip")) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers_[clip.get()] = {clip, id};
    return id;
  }

 private:
  struct Buffer {
    ClipRef clip;  // held so its address cannot be reused by another clip while cached
    ALuint id = 0;
  };
  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<std::weak_ptr<AudioVoice>> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
};

void OpenAlVoice::play(const ClipRef& clip, float gain, float pitch, bool loop) {
  if (released_) return;
  waiting_.reset();
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  // Settings first: they hold while the clip waits for its samples, and later calls change them.
  alSourcef(source_, AL_GAIN, gain);
  alSourcef(source_, AL_PITCH, pitch);
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  if (clip && clip->synthesising) {
    waiting_ = clip;
    return;
  }
  start(clip);
}

void OpenAlVoice::start(const ClipRef& clip) {
  if (!clip || clip->samples.empty()) return;
  const ALuint buffer = backend_->bufferFor(clip);
  if (!buffer) return;
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcePlay(source_);
  alOk("playing a source");
}

void OpenAlVoice::release() {
  if (released_) return;
  released_ = true;
  waiting_.reset();
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  alOk("deleting a source");
}

}  // namespace

std::unique_ptr<AudioBackend> createOpenAlBackend(std::string_view device, std::string& error) {
  const std::string name(device);
  ALCdevice* dev = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!dev) {
    error = name.empty() ? "no sound device could be opened"
                         : "the sound device \"" + name + "\" could not be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(dev, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    error = "the sound device opened but refused a context";
    if (context) alcDestroyContext(context);
    alcCloseDevice(dev);
    return nullptr;
  }
  alGetError();  // start with a clean error state
  return std::make_unique<OpenAlBackend>(dev, context);
}

}  // namespace mb
