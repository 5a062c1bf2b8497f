#pragma once
// The game's sound player. Sounds are named by what they mark ("BuyUnit", "MergeUnit",
// "Error", ...); each name maps to one of the synthesised clips. Effects play on a given
// emitter or on a temporary emitter of the player's own, and only while the player's effects
// switch is on; the ambience of the shown world loops on its own pair of emitters, crossfading
// when the world changes, while the ambience switch is on.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"

class SoundManager : public mb::Component {
 public:
  static inline mb::Ref<SoundManager> Instance;

  // The ambient loop of each world kind (0..7) and its level.
  struct soundWorld {
    int worldID = 0;
    float volume = 0.35f;
    std::string_view AmbientClip;
  };
  static constexpr float kAmbientCrossfade = 1.5f;  // seconds of a change of world

  // On `source` when given (the player's own emitter otherwise).
  void PlaySound(std::string_view clip, mb::AudioSource* source, float volume = 1.f);
  // On a temporary emitter, so any number overlap.
  void PlaySound(std::string_view clip, float volume = 1.f);
  void PlayCoinSound();
  void PlayAudioDeathEnemy();
  // The interface's sounds: a button, the other button, a panel opening and closing, the
  // switch to the endless and to the normal page.
  void PlayButtonSound() { PlaySound("CommonButton"); }
  void PlayButtonSound2() { PlaySound("CommonButton2"); }
  void OpenPanel() { PlaySound("OpenPanel"); }
  void ClosePanel() { PlaySound("ClosePanel"); }
  void SwitchEndless() { PlaySound("switchEndless"); }
  void SwitchNormal() { PlaySound("switchNormal"); }

  // The loop of a world kind (0..7): crossfades to it while the ambience switch is on, and
  // stops the ambience while it is off.
  void PlayAmbientWorld(int worldID);
  // Play or stop the current world's loop, switch or not (their callers ask the switch).
  void StartAmbient();
  void StopAmbient();
  // Around an advertisement.
  void PauseAmbient() { StopAmbient(); }
  void ResumeAmbient();
  bool AmbientPlaying() const;
  int AmbientWorld() const { return world_; }

  static bool FXSoundEnable();
  static bool AmbientSoundEnable();

  // The synthesised clip a sound name plays; unknown names fall back to a click.
  static mb::ClipRef ClipFor(std::string_view clip);
  // Whether the name has a clip of its own.
  static bool Knows(std::string_view clip);
  // Every sound name and the recipe it plays.
  static std::vector<std::pair<std::string_view, std::string_view>> Names();
  static soundWorld AmbientFor(int worldID);
  // The last sound name played (what tests and scripts can check), and how many effects
  // have been played.
  const std::string& lastSound() const { return lastSound_; }
  long effectsPlayed() const { return effectsPlayed_; }

  // Null-safe shortcuts through the instance.
  static void Play(std::string_view clip, float volume = 1.f);
  static void Play(std::string_view clip, mb::AudioSource* source, float volume = 1.f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FadeTo(mb::AudioSource& source, float volume, bool stopAtEnd);

  mb::Ref<mb::AudioSource> oneShots_;
  std::array<mb::Ref<mb::AudioSource>, 2> ambient_;  // the loop playing, and the next one
  int ambientOn_ = 0;                                // which of the two plays now
  int world_ = -1;                                   // the world whose loop was asked for
  std::string lastSound_;
  long effectsPlayed_ = 0;
  // Which fall sound plays is the sound player's own draw: sounds never move the game's
  // generator, so a run with sound off plays the same game.
  mb::Random draws_{0x50d1u};
};
