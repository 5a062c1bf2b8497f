#pragma once
// The shot and explosion sounds of each kind of soldier and of the hero, through the sound
// player's tables.
#include <string_view>

#include "field/UnitKinds.h"
#include "platform/audio.h"
#include "settings/SoundManager.h"

namespace ShotSounds {

using typeShotHero = SoundManager::typeShotHero;

// The sound name of a kind's shot; empty for a kind that makes no shot sound (or no player).
std::string_view ShotName(UnitEnum kind);

// On `source` with a pitch drawn in [0.8, 1.2]; nothing without a source or a sound.
void PlaySoundShot(UnitEnum kind, mb::AudioSource* source);
// On `source` at `volume`, pitch unchanged.
void PlaySoundExplosion(UnitEnum kind, mb::AudioSource* source, float volume);
// `typeHero` is the hero's type name ("Rifle", "Electric", ...).
void PlaySoundHero(std::string_view typeHero, typeShotHero sound, mb::AudioSource* source, float volume);

}  // namespace ShotSounds
