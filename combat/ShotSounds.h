#pragma once
// The shot and explosion sounds of each kind of soldier and of the hero, through the sound
// player's names.
#include <string_view>

#include "field/UnitKinds.h"
#include "platform/audio.h"

namespace ShotSounds {

enum class typeShotHero : int { shot = 0, reload = 1, noBullets = 2 };

// The sound name of a kind's shot; empty for a kind that makes no shot sound.
std::string_view ShotName(UnitEnum kind);
std::string_view ExplosionName(UnitEnum kind);
// `typeHero` is the hero's type name ("Rifle", "Electric", ...).
std::string_view HeroName(std::string_view typeHero, typeShotHero sound);

// On `source` with a pitch drawn in [0.8, 1.2]; nothing without a source or a sound.
void PlaySoundShot(UnitEnum kind, mb::AudioSource* source);
// On `source` at `volume`, pitch unchanged.
void PlaySoundExplosion(UnitEnum kind, mb::AudioSource* source, float volume);
void PlaySoundHero(std::string_view typeHero, typeShotHero sound, mb::AudioSource* source, float volume);

}  // namespace ShotSounds
