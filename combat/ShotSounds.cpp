#include "combat/ShotSounds.h"

#include "platform/engine.h"
#include "settings/SoundManager.h"

namespace ShotSounds {

std::string_view ShotName(UnitEnum kind) {
  switch (kind) {
    case UnitEnum::Gun:
    case UnitEnum::Spy:
      return "ShotGun";
    case UnitEnum::Rifle:
      return "ShotRifle";
    case UnitEnum::Gatling:
      return "ShotGatling";
    case UnitEnum::Grenade:
      return "ShotGrenade";
    case UnitEnum::Bazooka:
      return "ShotBazooka";
    case UnitEnum::Tank:
      return "ShotTank";
    case UnitEnum::Sinper_Novice:
    case UnitEnum::Sniper_Confirmed:
    case UnitEnum::Sniper_Expert:
      return "ShotSniper";
    case UnitEnum::FlameThrower:
      return "ShotFlameThrower";
    case UnitEnum::RayGun:
      return "ShotRayGun";
    case UnitEnum::DroneOperator_Novice:
    case UnitEnum::DroneOperator_Confirmed:
    case UnitEnum::DroneOperator_Expert:
      return "ShotDrone";
    case UnitEnum::NONE:
      break;
  }
  return {};
}

std::string_view ExplosionName(UnitEnum kind) {
  switch (kind) {
    case UnitEnum::Bazooka:
    case UnitEnum::Tank:
      return "ExplosionRocket";
    case UnitEnum::Grenade:
      return "ExplosionGrenade";
    default:
      return "Explosion";
  }
}

std::string_view HeroName(std::string_view typeHero, typeShotHero sound) {
  switch (sound) {
    case typeShotHero::shot:
      return typeHero == "Electric" ? "HeroShotElectric" : "HeroShotRifle";
    case typeShotHero::reload:
      return "HeroReload";
    case typeShotHero::noBullets:
      return "HeroNoBullets";
  }
  return {};
}

void PlaySoundShot(UnitEnum kind, mb::AudioSource* source) {
  const std::string_view name = ShotName(kind);
  if (!source || name.empty()) return;
  source->setPitch(mb::Engine::get().random().range(0.8f, 1.2f));
  SoundManager::Play(name, source, 1.f);
}

void PlaySoundExplosion(UnitEnum kind, mb::AudioSource* source, float volume) {
  if (!source) return;
  SoundManager::Play(ExplosionName(kind), source, volume);
}

void PlaySoundHero(std::string_view typeHero, typeShotHero sound, mb::AudioSource* source, float volume) {
  if (!source) return;
  source->setPitch(mb::Engine::get().random().range(0.8f, 1.2f));
  SoundManager::Play(HeroName(typeHero, sound), source, volume);
}

}  // namespace ShotSounds
