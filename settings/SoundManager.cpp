/*
 * Plays the game's sounds by name: kClips maps a name to a recipe, and ClipFor fetches the clip.
 * The constructor fills the lists, and Awake indexes them into maps and creates the emitters, so
 * the play methods need Awake to have run. Effects go out as one-shots on a given or shared
 * source, as short-lived clones of a template, or as loops. Ambience runs on two looping emitters
 * that crossfade when the world changes, with world_ and ambientOn_ remembering which world and
 * which emitter are current. The user's effect and ambience settings are read at each request to
 * play.
 */
#include "settings/SoundManager.h"

#include <array>
#include <iterator>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "settings/UserConfig.h"

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Sound name → synthesised recipe.
constexpr Entry kClips[] = {
    // The army and the field.
    {"BuyUnit", "coin"}, {"SellUnit", "sell"}, {"Error", "error"}, {"MergeUnit", "merge"},
    {"PickUpUnit", "pickup"}, {"DropUnit", "drop"},
    // The fight's moments.
    {"LaunchWave", "wave_start"}, {"WinWave", "level_win"}, {"LoseWave", "level_lose"},
    {"nukeLaunch", "nuke_launch"}, {"nukeExplose", "explosion_big"}, {"ExplosionNuke", "explosion_big"},
    // The interface.
    {"OpenPanel", "ui_open"}, {"ClosePanel", "ui_close"}, {"OpenUI", "ui_open"}, {"CloseUI", "ui_close"},
    {"CommonButton", "button"}, {"CommonButton2", "button2"}, {"Click", "click"},
    {"switchEndless", "switch_up"}, {"switchNormal", "switch_down"},
    {"OpenPOPUPNewWorld", "level_win"}, {"OpenPOPUPNewUnit", "merge"},
    // Coins.
    {"Coin", "coin_tick"}, {"PickUpCoin", "coin_tick"}, {"LaunchCollectCoin", "coin"},
    // Shots by kind of soldier, explosions by projectile.
    {"Rifle", "rifle"}, {"Sniper", "sniper"}, {"Bazooka", "bazooka"}, {"Explosion", "explosion_small"},
    {"ShotGun", "pistol"}, {"ShotRifle", "rifle"}, {"ShotGatling", "minigun"},
    {"ShotGrenade", "grenade_throw"}, {"ShotBazooka", "bazooka"}, {"ShotTank", "cannon"},
    {"ShotSniper", "sniper"}, {"ShotFlameThrower", "flame"}, {"ShotRayGun", "raygun"},
    {"ShotDrone", "drone_shot"}, {"ShotTurret_Spy", "pistol"},
    {"ExplosionRocket", "explosion_small"}, {"ExplosionGrenade", "explosion_small"},
    // The hero.
    {"HeroShotRifle", "minigun"}, {"HeroShotElectric", "raygun"}, {"HeroReload", "reload"},
    {"HeroNoBullets", "empty_click"}, {"UpgradeHero", "upgrade"},
    // The enemies' falls, one drawn at random.
    {"EnemyDie", "enemy_die_1"}, {"EnemyDie1", "enemy_die_1"}, {"EnemyDie2", "enemy_die_2"},
    {"EnemyDie3", "enemy_die_3"},
    // The bosses' engine loops and their end.
    {"BossHelicohovering", "helicopter"}, {"BossTankhovering", "minigun"},
    {"BossHelicoexplose", "explosion_big"}, {"BossTankexplose", "explosion_big"},
};

constexpr std::array<std::string_view, 3> kEnemyDeaths{"EnemyDie1", "EnemyDie2", "EnemyDie3"};

using Shot = SoundManager::soundUnit;
using Blast = SoundManager::soundExplosion;
using HeroSound = SoundManager::soundEffectHero;
using BossSound = SoundManager::soundEffectBOSS;
using HeroKind = SoundManager::typeShotHero;
using BossAction = SoundManager::typeActionBoss;

// Several kinds may share one sound, as the three sniper ranks do. A kind left out of this list
// fires silently, because ShotSound then returns an empty name.
std::vector<Shot> AuthoredShots() {
  return {{UnitEnum::Gun, "ShotGun"},
          {UnitEnum::Spy, "ShotGun"},
          {UnitEnum::Rifle, "ShotRifle"},
          {UnitEnum::Gatling, "ShotGatling"},
          {UnitEnum::Grenade, "ShotGrenade"},
          {UnitEnum::Bazooka, "ShotBazooka"},
          {UnitEnum::Tank, "ShotTank"},
          {UnitEnum::Sinper_Novice, "ShotSniper"},
          {UnitEnum::Sniper_Confirmed, "ShotSniper"},
          {UnitEnum::Sniper_Expert, "ShotSniper"},
          {UnitEnum::FlameThrower, "ShotFlameThrower"},
          {UnitEnum::RayGun, "ShotRayGun"},
          {UnitEnum::DroneOperator_Novice, "ShotDrone"},
          {UnitEnum::DroneOperator_Confirmed, "ShotDrone"},
          {UnitEnum::DroneOperator_Expert, "ShotDrone"}};
}

// The NONE entry is the fallback PlaySoundExplosion turns to for a kind with no entry of its own;
// without it those blasts would be silent.
std::vector<Blast> AuthoredExplosions() {
  return {{UnitEnum::Bazooka, "ExplosionRocket"}, {UnitEnum::Tank, "ExplosionRocket"},
          {UnitEnum::Grenade, "ExplosionGrenade"}, {UnitEnum::NONE, "Explosion"}};
}

// Every hero gets the same reload and empty-magazine sounds appended to its own shot, and "Test"
// reuses the whole rifle set.
std::vector<SoundManager::soundHero> AuthoredHeroes() {
  const std::vector<HeroSound> reloadAndEmpty{{HeroKind::reload, "HeroReload"}, {HeroKind::noBullets, "HeroNoBullets"}};
  std::vector<HeroSound> rifle{{HeroKind::shot, "HeroShotRifle"}}, electric{{HeroKind::shot, "HeroShotElectric"}};
  rifle.insert(rifle.end(), reloadAndEmpty.begin(), reloadAndEmpty.end());
  electric.insert(electric.end(), reloadAndEmpty.begin(), reloadAndEmpty.end());
  return {{"Rifle", rifle}, {"Electric", electric}, {"Test", rifle}};
}

std::vector<SoundManager::soundBOSS> AuthoredBosses() {
  return {{"Helico", {{BossAction::hovering, "BossHelicohovering"}, {BossAction::explose, "BossHelicoexplose"}}},
          {"Tank", {{BossAction::hovering, "BossTankhovering"}, {BossAction::explose, "BossTankexplose"}}}};
}

// The ambience of each world kind, by its number.
constexpr std::array<SoundManager::soundWorld, 8> kAmbient{{
    {0, 0.35f, "ambient_desert"},
    {1, 0.3f, "ambient_castle"},
    {2, 0.3f, "ambient_castle"},
    {3, 0.35f, "ambient_snow"},
    {4, 0.3f, "ambient_meadow"},
    {5, 0.35f, "ambient_desert"},
    {6, 0.3f, "ambient_castle"},
    {7, 0.3f, "ambient_forest"},
}};

}  // namespace

// Scans the table from the top, so the first of two equal names would win. An unlisted name yields
// the click rather than an empty clip; use Knows to tell the two cases apart.
mb::ClipRef SoundManager::ClipFor(std::string_view clip) {
  for (const auto& [name, recipe] : kClips)
    if (name == clip) return mb::AudioClips::get(recipe);
  return mb::AudioClips::get("click");
}

bool SoundManager::Knows(std::string_view clip) {
  for (const auto& entry : kClips)
    if (entry.first == clip) return true;
  return false;
}

std::vector<std::pair<std::string_view, std::string_view>> SoundManager::Names() {
  return {std::begin(kClips), std::end(kClips)};
}

// With a live manager its map decides, even when it has no entry for the world; the built-in table
// answers only when there is no instance. An unknown world comes back with volume 0 and an empty
// clip name, and callers test that empty name.
SoundManager::soundWorld SoundManager::AmbientFor(int worldID) {
  if (const SoundManager* live = Instance.get()) {
    const auto it = live->dicoSoundAmbientWorld.find(worldID);
    return it != live->dicoSoundAmbientWorld.end() ? it->second : soundWorld{worldID, 0.f, {}};
  }
  for (const soundWorld& w : kAmbient)
    if (w.worldID == worldID) return w;
  return {worldID, 0.f, {}};
}

// The lists are filled before Awake, which copies all but the enemy deaths into maps. Changing one
// of those lists after Awake therefore has no effect on playback, whereas listAudioEnnemiesDeath
// is read directly at each draw.
SoundManager::SoundManager()
    : listSoundShotUnit(AuthoredShots()),
      listSoundExplosion(AuthoredExplosions()),
      listSoundHero(AuthoredHeroes()),
      listSoundAmbientWorld(kAmbient.begin(), kAmbient.end()),
      listSoundBOSS(AuthoredBosses()),
      listAudioEnnemiesDeath(kEnemyDeaths.begin(), kEnemyDeaths.end()) {}

bool SoundManager::FXSoundEnable() { return UserConfig::SoundFX(); }
bool SoundManager::AmbientSoundEnable() { return UserConfig::AmbiantSound(); }

void SoundManager::Awake() {
  Instance = this;
  // The first entry of a key is the one kept; a second one is an authoring slip, said once.
  for (const soundUnit& u : listSoundShotUnit)
    if (!dicoSoundShotUnit.emplace(u.unitID, u.Effect).second)
      mb::log::info("Already in dico Sound Shot : " + std::to_string(static_cast<int>(u.unitID)));
  for (const soundExplosion& e : listSoundExplosion)
    if (!dicoSoundExplosion.emplace(e.unitID, e.Effect).second)
      mb::log::info("Already in dico Sound Explosion : " + std::to_string(static_cast<int>(e.unitID)));
  for (const soundHero& h : listSoundHero)
    if (!dicoSoundHero.emplace(h.heroID, h.listSound).second)
      mb::log::info("Already in dico Sound Hero : " + std::string(h.heroID));
  for (const soundWorld& w : listSoundAmbientWorld)
    if (!dicoSoundAmbientWorld.emplace(w.worldID, w).second)
      mb::log::info("Already in dico Sound Ambient World : " + std::to_string(w.worldID));
  for (const soundBOSS& b : listSoundBOSS)
    if (!dicoSoundBOSS.emplace(b.bossID, b.listSound).second)
      mb::log::error("Already in dico Sound BOSS : " + std::string(b.bossID));
  // Shared source for one-shots whose caller passes no source of its own.
  oneShots_ = gameObject().addComponent<mb::AudioSource>();
  // The template never plays itself: it sits on an inactive child and lends its settings.
  mb::GameObject* holder = gameObject().scenes().create("EmitterTemplate");
  holder->transform().setParent(&transform(), false);
  holder->setActive(false);
  emitterTemplate = holder->addComponent<mb::AudioSource>();
  emitterTemplate->setVolume(kTemplateVolume);
  // Both emitters loop on the manager's own object; they get a clip and a volume only when a
  // world's ambience starts.
  for (auto& source : ambient_) {
    source = gameObject().addComponent<mb::AudioSource>();
    source->setLoop(true);
  }
}

void SoundManager::OnDestroy() {
  // Clears the pointer only if it still refers to this manager, so a newer one that has taken over
  // stays registered.
  if (Instance.get() == this) Instance = nullptr;
}

void SoundManager::PlaySound(std::string_view clip, mb::AudioSource* source, float volume) {
  if (!FXSoundEnable()) return;
  // A null source is not an error here: the sound moves to the shared emitter. Callers that want
  // silence without a source must test for it themselves, as PlaySoundShot does.
  if (!source) source = oneShots_.get();
  if (!source) return;
  lastSound_ = clip;
  ++effectsPlayed_;
  source->playOneShot(ClipFor(clip), volume);
}

void SoundManager::PlaySound(std::string_view clip, float volume) {
  if (!FXSoundEnable()) return;
  if (clip.empty()) {
    mb::log::info("No clip");
    return;
  }
  // A negative length asks PlayOnClone to keep the clone for as long as its clip lasts.
  PlayOnClone(clip, volume, -1.f);
}

// Plays at the template's own volume and caps the clone's life at kCoinSoundSeconds instead of the
// clip's length.
void SoundManager::PlayCoinSound() {
  if (!FXSoundEnable()) return;
  const mb::AudioSource* model = emitterTemplate.get();
  PlayOnClone("PickUpCoin", model ? model->volume() : kTemplateVolume, kCoinSoundSeconds);
}

// Each call gets its own temporary object, so overlapping sounds don't share a source's clip or
// volume. The template's settings are copied first, then the clip and volume are set on top; the
// reverse order could let the copy overwrite them.
void SoundManager::PlayOnClone(std::string_view clip, float volume, float seconds) {
  const mb::AudioSource* model = emitterTemplate.get();
  if (!model) return;
  mb::SceneManager& scenes = gameObject().scenes();
  mb::GameObject* clone = scenes.create("OneShot");
  clone->transform().setParent(&transform(), false);
  mb::AudioSource* source = clone->addComponent<mb::AudioSource>();
  source->cloneFrom(*model);
  source->setClip(ClipFor(clip));
  source->setVolume(volume);
  source->play();
  lastSound_ = clip;
  ++effectsPlayed_;
  scenes.destroy(clone, seconds >= 0.f ? seconds : source->clipLength());
}

// Counts children by name, so the text must match the one PlayOnClone gives its clones. The
// template's holder is also a child but has another name.
int SoundManager::ClonesPlaying() const {
  int playing = 0;
  for (mb::Transform* child : transform().children())
    if (child->gameObject().name() == "OneShot") ++playing;
  return playing;
}

void SoundManager::PlayAudioDeathEnemy() {
  if (listAudioEnnemiesDeath.empty()) return;
  // The result indexes the list directly, so the upper bound has to be exclusive: with three names
  // the pick must be 0, 1 or 2.
  const int pick = draws_.range(0, static_cast<int>(listAudioEnnemiesDeath.size()));
  PlaySound(listAudioEnnemiesDeath[static_cast<size_t>(pick)], 0.6f);
}

std::string_view SoundManager::ShotSound(UnitEnum kind) const {
  const auto it = dicoSoundShotUnit.find(kind);
  return it != dicoSoundShotUnit.end() ? it->second : std::string_view{};
}

void SoundManager::PlaySoundShot(UnitEnum kind, mb::AudioSource* source) {
  const std::string_view name = ShotSound(kind);
  // All checks come before the pitch change, so a shot that won't be heard neither alters the
  // source nor uses up a random draw.
  if (name.empty() || !source || !FXSoundEnable()) return;
  source->setPitch(engine().random().range(0.8f, 1.2f));
  PlaySound(name, source, 1.f);
}

// A kind without its own blast, such as Rifle, gets the NONE entry "Explosion". A null source
// means silence here, because the test returns before PlaySound could fall back to the shared
// emitter.
void SoundManager::PlaySoundExplosion(UnitEnum kind, mb::AudioSource* source, float volume) {
  auto it = dicoSoundExplosion.find(kind);
  if (it == dicoSoundExplosion.end()) it = dicoSoundExplosion.find(UnitEnum::NONE);  // the plain blast
  if (it == dicoSoundExplosion.end() || !source) return;
  PlaySound(it->second, source, volume);
}

// An unknown hero is logged even with effects switched off, since the lookup comes first. The
// first entry of the wanted type is played; a hero without one stays silent.
void SoundManager::PlaySoundHero(std::string_view heroType, typeShotHero sound, mb::AudioSource* source,
                                 float volume) {
  const auto it = dicoSoundHero.find(heroType);
  if (it == dicoSoundHero.end()) {
    mb::log::info("Dico no sound Hero for : " + std::string(heroType));
    return;
  }
  if (!source || !FXSoundEnable()) return;
  for (const soundEffectHero& e : it->second)
    if (e.type == sound) {
      source->setPitch(engine().random().range(0.8f, 1.2f));
      PlaySound(e.audio, source, volume);
      return;
    }
}

// Hovering loops on the boss's source at the volume that source already has, while the explosion
// plays once at full volume. With a null source the loop is dropped, but the explosion is still
// heard through the shared emitter.
void SoundManager::PlayBossSound(std::string_view bossType, typeActionBoss action, mb::AudioSource* source) {
  const auto it = dicoSoundBOSS.find(bossType);
  if (it == dicoSoundBOSS.end()) {
    mb::log::error("Dico no sound BOSS for : " + std::string(bossType));
    return;
  }
  for (const soundEffectBOSS& e : it->second)
    if (e.type == action) {
      if (action == typeActionBoss::hovering)
        PlayLoop(e.audio, source, source ? source->volume() : 1.f);
      else
        PlaySound(e.audio, source, 1.f);
      return;
    }
}

// Takes over the source's clip, loop flag and volume, unlike playOneShot, and the loop goes on
// until the source is stopped.
void SoundManager::PlayLoop(std::string_view clip, mb::AudioSource* source, float volume) {
  if (!source || !FXSoundEnable()) return;
  lastSound_ = clip;
  ++effectsPlayed_;
  source->setClip(ClipFor(clip));
  source->setLoop(true);
  source->setVolume(volume);
  source->play();
}

void SoundManager::FadeTo(mb::AudioSource& source, float volume, bool stopAtEnd) {
  mb::TweenManager& tweens = engine().tweens();
  // Drops the earlier fade together with its stop at the end. Going from world A to B and quickly
  // back reuses A's emitter while it is still fading out; the old fade would otherwise pull its
  // volume down and stop the new loop.
  tweens.kill(&source);
  // The tween may outlive the source, so its callbacks hold a Ref and test it each time.
  mb::Ref<mb::AudioSource> ref(&source);
  auto fade = tweens.to<float>(
      &source, [ref] { return ref ? ref->volume() : 0.f; },
      [ref](float v) {
        if (ref) ref->setVolume(v);
      },
      volume, kAmbientCrossfade);
  fade.setUpdate(true);  // an ambience fades on the wall clock, paused game or not
  if (stopAtEnd)
    fade.onComplete([ref] {
      if (ref) ref->stop();
    });
}

// A world with no ambience returns before world_ changes, so whatever is playing carries on and
// stays the current world.
void SoundManager::PlayAmbientWorld(int worldID) {
  const soundWorld world = AmbientFor(worldID);
  if (world.AmbientClip.empty()) {
    mb::log::info("Dico no sound Ambient for : " + std::to_string(worldID));
    return;
  }
  const bool change = worldID != world_;
  // Recorded before the setting is checked, so ResumeAmbient knows which world to start if
  // ambience is switched on later.
  world_ = worldID;
  if (!AmbientSoundEnable()) {
    StopAmbient();
    return;
  }
  mb::AudioSource* playing = ambient_[static_cast<size_t>(ambientOn_)].get();
  if (!playing) return;
  // Asking again for the world already playing must not restart its loop; the same world with its
  // loop stopped falls through and fades in.
  if (!change && playing->isPlaying()) return;
  if (!playing->isPlaying()) {
    // Nothing to fade from: the new loop comes in on its own.
    playing->setClip(mb::AudioClips::get(world.AmbientClip));
    // Silenced before play, so the loop doesn't begin at the volume the emitter's last use left
    // behind.
    playing->setVolume(0.f);
    playing->play();
    FadeTo(*playing, world.volume, false);
    return;
  }
  // The old world's loop fades out while the new one fades in on the other emitter.
  FadeTo(*playing, 0.f, true);
  // Flips between 0 and 1, making the silent or fading emitter the current one; later calls must
  // look there for the playing loop.
  ambientOn_ = 1 - ambientOn_;
  mb::AudioSource* next = ambient_[static_cast<size_t>(ambientOn_)].get();
  next->setClip(mb::AudioClips::get(world.AmbientClip));
  next->setVolume(0.f);
  next->play();
  FadeTo(*next, world.volume, false);
}

// Starts the remembered world at its full volume, without a fade. The volume is set again because
// StopAmbient may have cut a fade midway and left the emitter at some partial level.
void SoundManager::StartAmbient() {
  if (world_ < 0) return;  // no world shown yet
  mb::AudioSource* playing = ambient_[static_cast<size_t>(ambientOn_)].get();
  if (!playing || playing->isPlaying()) return;
  const soundWorld world = AmbientFor(world_);
  if (world.AmbientClip.empty()) return;
  playing->setClip(mb::AudioClips::get(world.AmbientClip));
  playing->setVolume(world.volume);
  playing->play();
}

// Stops both emitters, since during a crossfade both are sounding, and kills their fades so none
// keeps changing the volume after the stop. world_ is kept, which is what lets ResumeAmbient bring
// the loop back.
void SoundManager::StopAmbient() {
  for (auto& source : ambient_)
    if (mb::AudioSource* s = source.get()) {
      engine().tweens().kill(s);
      s->stop();
    }
}

void SoundManager::ResumeAmbient() {
  if (AmbientSoundEnable()) StartAmbient();
}

// Also true while an old loop is only fading out, because that emitter plays until its fade ends.
bool SoundManager::AmbientPlaying() const {
  for (const auto& source : ambient_)
    if (source && source->isPlaying()) return true;
  return false;
}

// Static shortcut that does nothing when no manager exists, so callers need no check. This form
// plays on a clone; the one taking a source plays a one-shot on it.
void SoundManager::Play(std::string_view clip, float volume) {
  if (SoundManager* s = Instance.get()) s->PlaySound(clip, volume);
}

void SoundManager::Play(std::string_view clip, mb::AudioSource* source, float volume) {
  if (SoundManager* s = Instance.get()) s->PlaySound(clip, source, volume);
}
