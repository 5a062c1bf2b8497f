#pragma once
// Sound: clips synthesised from the recipes in assets/sounds, the device they play on,
// and the emitter component. With no sound card (and in headless runs) the null device plays
// everything silently on the engine's unscaled time, so lengths, pitch and loops still hold.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace mb {

class AudioVoice;

struct AudioClip {
  std::string name;
  // Mono; empty for a clip made while only the null device runs, and while it is synthesised.
  std::vector<int16_t> samples;
  int sampleRate = 44100;
  bool loopable = false;  // made to loop without a click
  // Samples a clip left unrendered would have had (nothing could hear them, or the worker has
  // not finished them yet); 0 otherwise.
  size_t unrenderedSamples = 0;
  // True while the synthesis worker makes the samples; they land (on the main thread, in
  // Audio::update or the next AudioClips call) without the clip changing identity.
  bool synthesising = false;

  // Seconds at pitch 1.
  float length() const {
    const size_t n = samples.empty() ? unrenderedSamples : samples.size();
    return sampleRate > 0 ? static_cast<float>(n) / static_cast<float>(sampleRate) : 0.f;
  }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// The clip library, by name (the recipe's file name without ".json").
class AudioClips {
 public:
  // Reads every *.json recipe in `folder`. A folder that cannot be read, or a recipe that does
  // not parse or makes no sense: one log line, and a short silent clip under the recipe's name.
  // Clips are synthesised on a worker thread when first asked for (or ahead of need by
  // prefetch), once per recipe; until then a clip has its length and no samples, and a voice
  // asked to play it starts when they land. While the open device is the null one a clip keeps
  // its length but no samples (nothing would hear them); it is synthesised when asked for
  // again once a real device runs. Returns the number of recipes read.
  static int loadRecipes(const std::filesystem::path& folder);
  // Every clip at once, ready when it returns.
  static void prepareAll();
  // Starts the synthesis of every recipe not made yet, in name order, and returns at once.
  static void prefetch();
  // Hands the samples the worker has finished to their clips (main thread; cheap when none).
  static void collect();
  // Waits for every synthesis asked for so far, then collects.
  static void finish();
  // Syntheses the worker has run since the process started (each recipe once).
  static int synthesisCount();
  // The game's own recipes (sounds/ in the assets folder).
  static std::filesystem::path defaultFolder();
  // Why the recipe in `file` cannot be used (it cannot be read, does not parse or makes no
  // sense); empty when it is sound. Nothing is logged.
  static std::string recipeFault(const std::filesystem::path& file);
  // The clip by name; an unknown name is logged once and gets a short silent clip.
  static ClipRef get(std::string_view name);
  static bool has(std::string_view name);
  static void add(ClipRef clip);
  static std::vector<std::string> names();
  static void clear();
  // A short silent clip (what stands in for a clip that could not be made).
  static ClipRef silent(std::string name);
};

enum class AudioBackendKind { Null, OpenAL };

// The one sound device of the process (sources used before any is opened get the null one).
class Audio {
 public:
  // Opens the device, closing any earlier one (its voices stop). OpenAL opens `device` (empty:
  // the system's default); when it cannot, one log line and the null device stands in.
  static void initialise(AudioBackendKind kind, std::string_view device = {});
  // Stops every voice and closes the device; sources fall silent and play again on the next one.
  static void shutdown();
  static bool initialised();
  // The backend actually running (Null after a fallback); Null when none is open.
  static AudioBackendKind backend();

  // Scales every sound, 0..1.
  static void setMasterVolume(float volume);
  static float masterVolume();
  // Voices the device holds now (sources release theirs when destroyed).
  static int voiceCount();
  // Sounds started since the process began (plays and one-shots, on any device, the null one
  // included): what a test reads to see that something was played.
  static long startedCount();
  // Once a frame: clips the worker finished get their samples, and voices that were asked to
  // play them start.
  static void update();
};

// An emitter on a game object: one clip played, looped and stopped, plus overlapping one-shots.
// The sound stops when the component is disabled or destroyed; its device objects go with it.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const ClipRef& clip() const { return clip_; }
  void setClip(ClipRef clip) { clip_ = std::move(clip); }
  // The clip's length in seconds at pitch 1 (0 without a clip).
  float clipLength() const { return clip_ ? clip_->length() : 0.f; }

  float volume() const { return volume_; }
  void setVolume(float volume);  // 0..1, applied to what is playing too
  float pitch() const { return pitch_; }
  void setPitch(float pitch);  // > 0; 2 plays twice as fast and an octave higher
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Plays the clip from its start (restarting it if it was playing).
  void play();
  void stop();  // the clip and every one-shot
  // Whether the clip started by play() is still sounding (one-shots are not counted).
  bool isPlaying() const;
  // Plays `clip` once over whatever is playing, at volume() × volumeScale and pitch().
  void playOneShot(ClipRef clip, float volumeScale = 1.f);
  int oneShotsPlaying() const;

  // Takes the template's settings (clip, volume, pitch, loop, play on awake), not its playback.
  void cloneFrom(const AudioSource& other);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend std::shared_ptr<AudioVoice> audioSourceVoice(const AudioSource& source);
  void release();
  bool ensureVoice(std::shared_ptr<AudioVoice>& voice);

  ClipRef clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  std::shared_ptr<AudioVoice> voice_;
  struct OneShot {
    std::shared_ptr<AudioVoice> voice;
    float scale = 1.f;
  };
  std::vector<OneShot> oneShots_;
  size_t nextOneShot_ = 0;  // the one taken over when every one-shot voice is busy
};

}  // namespace mb
