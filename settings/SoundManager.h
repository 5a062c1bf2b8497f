#pragma once
// The game's sound player. Sounds are named by what they mark ("BuyUnit", "MergeUnit",
// "Error", ...); each name maps to one of the synthesised clips. Played on a given emitter,
// or on a temporary emitter of the sound player's own.
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/scene.h"

class SoundManager : public mb::Component {
 public:
  static inline mb::Ref<SoundManager> Instance;

  // On `source` when given; skipped (quietly) when the source is absent.
  void PlaySound(std::string_view clip, mb::AudioSource* source, float volume = 1.f);
  // On a temporary emitter.
  void PlaySound(std::string_view clip, float volume = 1.f);
  void PlayCoinSound();
  // The looping ambience of a world kind (0..7).
  void PlayAmbientWorld(int worldID);
  // Stops the ambience and starts the same loop again (nothing when none was set).
  void PauseAmbient();
  void ResumeAmbient();

  // The synthesised clip a sound name plays; unknown names fall back to a click.
  static mb::ClipRef ClipFor(std::string_view clip);
  // The last sound name asked for (what tests and scripts can check).
  const std::string& lastSound() const { return lastSound_; }

  // Null-safe shortcuts through the instance.
  static void Play(std::string_view clip, float volume = 1.f);
  static void Play(std::string_view clip, mb::AudioSource* source, float volume = 1.f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  mb::Ref<mb::AudioSource> oneShots_;
  mb::Ref<mb::AudioSource> ambient_;
  std::string lastSound_;
};
