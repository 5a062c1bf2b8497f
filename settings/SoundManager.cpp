#include "settings/SoundManager.h"

#include <array>
#include <utility>

namespace {

// Sound name → synthesised recipe.
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kClips{{
    {"BuyUnit", "coin"},          {"SellUnit", "coin_tick"},   {"Error", "error"},
    {"MergeUnit", "merge"},       {"PickUpUnit", "click"},     {"DropUnit", "click"},
    {"LaunchWave", "boss_alarm"}, {"WinWave", "level_win"},    {"LoseWave", "level_lose"},
    {"nukeLaunch", "boss_alarm"}, {"nukeExplose", "explosion_big"}, {"OpenPanel", "click"},
    {"ClosePanel", "click"},      {"OpenPOPUPNewWorld", "level_win"}, {"OpenPOPUPNewUnit", "merge"},
    {"Coin", "coin_tick"},        {"LaunchCollectCoin", "coin"}, {"Click", "click"},
    {"Explosion", "explosion_small"}, {"Rifle", "rifle"},     {"Sniper", "sniper"},
    {"Bazooka", "bazooka"},       {"EnemyDie", "coin_tick"},
    // Shots by kind of soldier, explosions by projectile, the hero's weapon.
    {"ShotGun", "rifle"},         {"ShotRifle", "rifle"},      {"ShotGatling", "minigun"},
    {"ShotGrenade", "grenade_throw"}, {"ShotBazooka", "bazooka"}, {"ShotTank", "bazooka"},
    {"ShotSniper", "sniper"},     {"ShotFlameThrower", "minigun"}, {"ShotRayGun", "sniper"},
    {"ShotDrone", "helicopter"},  {"ExplosionRocket", "explosion_small"},
    {"ExplosionGrenade", "explosion_small"}, {"HeroShotRifle", "minigun"},
    {"HeroShotElectric", "sniper"}, {"HeroReload", "click"},  {"HeroNoBullets", "error"},
    {"UpgradeHero", "merge"},     {"ShotTurret_Spy", "rifle"}, {"ExplosionNuke", "explosion_big"},
    // The bosses' engine loops and their end.
    {"BossHelicohovering", "helicopter"}, {"BossTankhovering", "minigun"},
    {"BossHelicoexplose", "explosion_big"}, {"BossTankexplose", "explosion_big"},
}};

constexpr std::array<std::string_view, 8> kAmbient{
    "ambient_desert", "ambient_castle", "ambient_castle", "ambient_snow",
    "ambient_meadow", "ambient_desert", "ambient_castle", "ambient_forest"};

}  // namespace

mb::ClipRef SoundManager::ClipFor(std::string_view clip) {
  for (const auto& [name, recipe] : kClips)
    if (name == clip) return mb::AudioClips::get(recipe);
  return mb::AudioClips::get("click");
}

void SoundManager::Awake() {
  Instance = this;
  oneShots_ = gameObject().addComponent<mb::AudioSource>();
  ambient_ = gameObject().addComponent<mb::AudioSource>();
}

void SoundManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void SoundManager::PlaySound(std::string_view clip, mb::AudioSource* source, float volume) {
  lastSound_ = clip;
  if (source) source->playOneShot(ClipFor(clip), volume);
}

void SoundManager::PlaySound(std::string_view clip, float volume) {
  PlaySound(clip, oneShots_.get(), volume);
}

void SoundManager::PlayCoinSound() { PlaySound("Coin", 0.6f); }

void SoundManager::PlayAmbientWorld(int worldID) {
  mb::AudioSource* source = ambient_.get();
  if (!source) return;
  const size_t index = worldID >= 0 && worldID < static_cast<int>(kAmbient.size()) ? static_cast<size_t>(worldID) : 0;
  source->setClip(mb::AudioClips::get(kAmbient[index]));
  source->setLoop(true);
  source->setVolume(0.35f);
  source->play();
}

void SoundManager::PauseAmbient() {
  if (mb::AudioSource* source = ambient_.get()) source->stop();
}

void SoundManager::ResumeAmbient() {
  if (mb::AudioSource* source = ambient_.get(); source && !source->isPlaying()) source->play();
}

void SoundManager::Play(std::string_view clip, float volume) {
  if (SoundManager* s = Instance.get()) s->PlaySound(clip, volume);
}

void SoundManager::Play(std::string_view clip, mb::AudioSource* source, float volume) {
  if (SoundManager* s = Instance.get()) s->PlaySound(clip, source, volume);
}
