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

#include <map>

#include "field/UnitKinds.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"

class SoundManager : public mb::Component {
 public:
  static inline mb::Ref<SoundManager> Instance;

  enum class typeShotHero : int { shot = 0, reload = 1, noBullets = 2 };
  enum class typeActionBoss : int { hovering = 0, explose = 1 };

  // The authored tables: sound names by unit kind, by hero type and shot kind, and by boss
  // kind (its type name, "Helico" or "Tank") and action.
  struct soundUnit {
    UnitEnum unitID = UnitEnum::NONE;
    std::string_view Effect;
  };
  struct soundExplosion {
    UnitEnum unitID = UnitEnum::NONE;
    std::string_view Effect;
  };
  struct soundEffectHero {
    typeShotHero type = typeShotHero::shot;
    std::string_view audio;
  };
  struct soundHero {
    std::string_view heroID;  // the hero type's name ("Rifle", "Electric", ...)
    std::vector<soundEffectHero> listSound;
  };
  struct soundEffectBOSS {
    typeActionBoss type = typeActionBoss::hovering;
    std::string_view audio;
  };
  struct soundBOSS {
    std::string_view bossID;
    std::vector<soundEffectBOSS> listSound;
  };

  // The ambient loop of each world kind (0..7) and its level.
  struct soundWorld {
    int worldID = 0;
    float volume = 0.35f;
    std::string_view AmbientClip;
  };
  static constexpr float kAmbientCrossfade = 1.5f;  // seconds of a change of world

  std::vector<soundUnit> listSoundShotUnit;
  std::vector<soundExplosion> listSoundExplosion;
  std::vector<soundHero> listSoundHero;
  std::vector<soundWorld> listSoundAmbientWorld;
  std::vector<soundBOSS> listSoundBOSS;
  std::vector<std::string_view> listAudioEnnemiesDeath;
  // Filled from the lists when the player wakes (the first entry of a key wins, a second one is
  // logged).
  std::map<UnitEnum, std::string_view> dicoSoundShotUnit;
  std::map<UnitEnum, std::string_view> dicoSoundExplosion;
  std::map<std::string_view, std::vector<soundEffectHero>> dicoSoundHero;
  std::map<int, soundWorld> dicoSoundAmbientWorld;
  std::map<std::string_view, std::vector<soundEffectBOSS>> dicoSoundBOSS;

  SoundManager();

  // A unit's shot on its emitter, its pitch drawn in [0.8, 1.2].
  void PlaySoundShot(UnitEnum kind, mb::AudioSource* source);
  // A thrown or launched projectile's blast, pitch unchanged.
  void PlaySoundExplosion(UnitEnum kind, mb::AudioSource* source, float volume);
  // The hero's shot, reload or empty click, its pitch drawn in [0.8, 1.2].
  void PlaySoundHero(std::string_view heroType, typeShotHero sound, mb::AudioSource* source, float volume);
  // A boss's engine loop (hovering) or its end (explose), on its emitter.
  void PlayBossSound(std::string_view bossType, typeActionBoss action, mb::AudioSource* source);
  // A sound that loops on `source` until stopped (a flame jet), while effects are on.
  void PlayLoop(std::string_view clip, mb::AudioSource* source, float volume = 1.f);
  // The shot sound name of a kind (empty for none).
  std::string_view ShotSound(UnitEnum kind) const;

  // On `source` when given (the player's own emitter otherwise).
  void PlaySound(std::string_view clip, mb::AudioSource* source, float volume = 1.f);
  // On a clone of the emitter template, a child of the manager gone when the clip ends, so
  // any number overlap.
  void PlaySound(std::string_view clip, float volume = 1.f);
  // The coin pick-up on a clone at the template's volume, cut after kCoinSoundSeconds.
  void PlayCoinSound();
  static constexpr float kCoinSoundSeconds = 0.2f;
  // The template's volume, so a one-shot sits under the shots of the fight.
  static constexpr float kTemplateVolume = 0.6f;
  // The one-shot emitters playing now.
  int ClonesPlaying() const;

  // Cloned for each one-shot sound: its volume and pitch are every clone's to start with.
  mb::Ref<mb::AudioSource> emitterTemplate;
  void PlayAudioDeathEnemy();
  // The interface's sounds: a button, the other button, a panel opening and closing, the
  // switch to the endless and to the normal page.
  void PlayButtonSound() { PlaySound("CommonButton"); }
  void PlayButtonSound2() { PlaySound("CommonButton2"); }
  void OpenPanel() { PlaySound("OpenPanel"); }
  void ClosePanel() { PlaySound("ClosePanel"); }
  void SwitchEndless() { PlaySound("switchEndless"); }
  void SwitchNormal() { PlaySound("switchNormal"); }

  // The loop of a world kind: crossfades to it while the ambience switch is on, and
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
  // The ambience of a world kind, from the live table (the authored one without a player).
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
  // A clone of the template under the manager, playing `clip`, destroyed after `seconds`.
  void PlayOnClone(std::string_view clip, float volume, float seconds);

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
