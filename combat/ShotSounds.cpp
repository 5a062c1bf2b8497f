/*
 * Forwards each request to SoundManager::Instance, fetched anew on every call, so callers need no
 * check of their own: with no manager, sounds are dropped and the name comes back empty.
 */
#include "combat/ShotSounds.h"

#include "settings/SoundManager.h"

namespace ShotSounds {

std::string_view ShotName(UnitEnum kind) {
  const SoundManager* sound = SoundManager::Instance.get();
  return sound ? sound->ShotSound(kind) : std::string_view{};
}

void PlaySoundShot(UnitEnum kind, mb::AudioSource* source) {
  // The pointer is held in a local so the test and the call use the same manager.
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySoundShot(kind, source);
}

void PlaySoundExplosion(UnitEnum kind, mb::AudioSource* source, float volume) {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySoundExplosion(kind, source, volume);
}

void PlaySoundHero(std::string_view typeHero, typeShotHero sound, mb::AudioSource* source, float volume) {
  if (SoundManager* manager = SoundManager::Instance.get()) manager->PlaySoundHero(typeHero, sound, source, volume);
}

}  // namespace ShotSounds
