#pragma once
// What a sound device offers the emitters: voices that play one clip each. The null device
// and OpenAL implement it; nothing outside platform/ needs this header.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"

namespace mb {

// What a voice reports about itself, read back from the device (for tests and dumps).
struct VoiceState {
  bool playing = false;
  float gain = 0.f;
  float pitch = 1.f;
  bool loop = false;
  float offset = 0.f;  // s into the clip
};

class AudioVoice {
 public:
  virtual ~AudioVoice() = default;
  // A clip still being synthesised counts as playing from now; it sounds once its samples land.
  virtual void play(const ClipRef& clip, float gain, float pitch, bool loop) = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual void setGain(float gain) = 0;
  virtual void setPitch(float pitch) = 0;
  virtual void setLoop(bool loop) = 0;
  virtual VoiceState state() const = 0;
  // The device closed: the voice gives back its device objects and stays silent.
  virtual void release() = 0;
  virtual bool released() const = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual AudioBackendKind kind() const = 0;
  // Null (logged once) when the device has no voice left.
  virtual std::shared_ptr<AudioVoice> createVoice() = 0;
  virtual void setMasterGain(float gain) = 0;
  virtual float masterGain() const = 0;
  virtual int voiceCount() const = 0;
  // Starts the voices whose clips were still being synthesised when they were played.
  virtual void update() {}
};

// The silent device: voices follow the running engine's unscaled time.
std::unique_ptr<AudioBackend> createNullAudioBackend();
// OpenAL Soft on `device` (empty: the default one); null with the reason when it cannot open.
std::unique_ptr<AudioBackend> createOpenAlBackend(std::string_view device, std::string& error);

// The running device's voice, for tests that look at what reached it; null without one.
std::shared_ptr<AudioVoice> audioSourceVoice(const AudioSource& source);

}  // namespace mb
