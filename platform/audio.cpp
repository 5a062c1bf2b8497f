/*
 * Keeps one process-wide sound backend and drives it for the emitter components. Each source holds
 * shared handles to voices made by that backend: one for its main clip and a small pool for
 * overlapping one-shots. Playing checks its input, gets or replaces a voice, then hands it the
 * clip with the source's current settings. Closing the device leaves the sources' handles in
 * place, so a voice is checked for release before it is played again.
 */
#include "platform/audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio_backend.h"
#include "platform/log.h"

namespace mb {

namespace {

constexpr size_t kMaxOneShots = 8;  // per source; a ninth takes over the oldest

struct Device {
  std::unique_ptr<AudioBackend> backend;
  // Kept beside the backend, not in it, so the level outlives a closed device and is applied to
  // the next one opened.
  float master = 1.f;
};

Device& device() {
  static Device d;
  return d;
}

// The open device; sources used before anyone opened one get the null device, quietly.
AudioBackend& backend() {
  Device& d = device();
  if (!d.backend) {
    d.backend = createNullAudioBackend();
    d.backend->setMasterGain(d.master);
  }
  return *d.backend;
}

// Levels above 1 pass: the volume setters clamp them, while a one-shot's scale is kept as given.
bool validLevel(float v) { return std::isfinite(v) && v >= 0.f; }

}  // namespace

// --- the device

void Audio::initialise(AudioBackendKind kind, std::string_view deviceName) {
  Device& d = device();
  // The old device is closed before another is opened, so the two never overlap.
  d.backend.reset();
  if (kind == AudioBackendKind::OpenAL) {
    std::string error;
    d.backend = createOpenAlBackend(deviceName, error);
    if (!d.backend) log::warnf("Sound: {}; playing on the silent null device instead", error);
  }
  if (!d.backend) d.backend = createNullAudioBackend();
  d.backend->setMasterGain(d.master);
}

void Audio::shutdown() { device().backend.reset(); }

bool Audio::initialised() { return device().backend != nullptr; }

// Reads the record directly, so asking does not open the null device as the helper of the same
// name would.
AudioBackendKind Audio::backend() {
  const Device& d = device();
  return d.backend ? d.backend->kind() : AudioBackendKind::Null;
}

void Audio::setMasterVolume(float volume) {
  if (!validLevel(volume)) {
    log::warnf("Sound: master volume {} refused; it stays {}", volume, device().master);
    return;
  }
  device().master = std::min(volume, 1.f);
  if (device().backend) device().backend->setMasterGain(device().master);
}

float Audio::masterVolume() { return device().master; }

int Audio::voiceCount() {
  const Device& d = device();
  return d.backend ? d.backend->voiceCount() : 0;
}

namespace {
std::atomic<long> gStarted{0};
}  // namespace

long Audio::startedCount() { return gStarted.load(); }

void Audio::update() {
  // Finished samples are handed over first, so the backend's update in the same call already sees
  // them.
  AudioClips::collect();
  if (device().backend) device().backend->update();
}

// --- the emitter

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() { release(); }

// Testing the clip here spares a source without one the warning in play().
void AudioSource::Awake() {
  if (playOnAwake_ && clip_) play();
}
// Stopping keeps the voices for reuse when the source is enabled again; release() gives them up.
void AudioSource::OnDisable() { stop(); }
void AudioSource::OnDestroy() { release(); }

void AudioSource::release() {
  voice_.reset();
  oneShots_.clear();
}

// Creates the voice on first use and replaces one whose device has closed; false means the backend
// gave none.
bool AudioSource::ensureVoice(std::shared_ptr<AudioVoice>& voice) {
  if (!voice || voice->released()) voice = backend().createVoice();
  return voice != nullptr;
}

void AudioSource::setVolume(float volume) {
  if (!validLevel(volume)) {
    log::warnf("Sound: volume {} refused on {}; it stays {}", volume, name(), volume_);
    return;
  }
  volume_ = std::min(volume, 1.f);
  if (voice_) voice_->setGain(volume_);
  for (auto& shot : oneShots_) shot.voice->setGain(volume_ * shot.scale);
}

void AudioSource::setPitch(float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0.f) {
    log::warnf("Sound: pitch {} refused on {}; it stays {}", pitch, name(), pitch_);
    return;
  }
  pitch_ = pitch;
  if (voice_) voice_->setPitch(pitch_);
  for (auto& shot : oneShots_) shot.voice->setPitch(pitch_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (voice_) voice_->setLoop(loop_);
}

void AudioSource::play() {
  if (!clip_) {
    log::warnf("Sound: {} was asked to play with no clip", name());
    return;
  }
  if (!ensureVoice(voice_)) return;
  voice_->play(clip_, volume_, pitch_, loop_);
  ++gStarted;
}

void AudioSource::stop() {
  if (voice_) voice_->stop();
  for (auto& shot : oneShots_) shot.voice->stop();
}

bool AudioSource::isPlaying() const { return voice_ && voice_->isPlaying(); }

void AudioSource::playOneShot(ClipRef clip, float volumeScale) {
  if (!clip) {
    log::warnf("Sound: {} was asked for a one-shot with no clip", name());
    return;
  }
  if (!validLevel(volumeScale)) {
    log::warnf("Sound: one-shot volume {} refused on {}; playing at 1", volumeScale, name());
    volumeScale = 1.f;
  }
  OneShot* slot = nullptr;
  for (auto& shot : oneShots_)
    if (shot.voice->released() || !shot.voice->isPlaying()) {
      slot = &shot;
      break;
    }
  if (!slot && oneShots_.size() < kMaxOneShots) {
    // The voice is obtained before the entry is added, so a failure here leaves no entry without
    // one. The pointer is taken after push_back, which may move the elements.
    OneShot fresh;
    if (!ensureVoice(fresh.voice)) return;
    oneShots_.push_back(std::move(fresh));
    slot = &oneShots_.back();
  }
  // Reached only with all eight voices busy: from a counter of 0, successive takeovers use slots
  // 0, 1 and so on to 7, then 0 again.
  if (!slot) slot = &oneShots_[nextOneShot_++ % oneShots_.size()];
  if (!ensureVoice(slot->voice)) return;
  slot->scale = volumeScale;
  // The product is clamped because the scale may exceed 1: volume 0.5 at scale 1.5 plays at 0.75,
  // but 0.8 at 1.5 gives 1.2 and plays at 1.
  slot->voice->play(clip, std::min(volume_ * volumeScale, 1.f), pitch_, false);
  ++gStarted;
}

int AudioSource::oneShotsPlaying() const {
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                        [](const OneShot& s) { return s.voice->isPlaying(); }));
}

void AudioSource::cloneFrom(const AudioSource& other) {
  clip_ = other.clip_;
  volume_ = other.volume_;
  pitch_ = other.pitch_;
  loop_ = other.loop_;
  playOnAwake_ = other.playOnAwake_;
  // A voice already sounding takes the new levels at once; the copied clip is heard only from the
  // next play().
  if (voice_) {
    voice_->setGain(volume_);
    voice_->setPitch(pitch_);
    voice_->setLoop(loop_);
  }
}

std::shared_ptr<AudioVoice> audioSourceVoice(const AudioSource& source) { return source.voice_; }

}  // namespace mb
