#pragma once
// Building the hero on the base: its soldier, muzzle and flash, emitter, the magazine
// counter and reload countdown in the fight display, and the empty-magazine sign.
#include "data/HeroData.h"
#include "hero/Hero.h"
#include "platform/scene.h"

// The hero from assets/hero.json (its defaults when the file is missing or faulty).
Hero* CreateHero(mb::SceneManager& scenes, mb::Transform* parent, mb::GameObject* magazineSlot);
// An object "Hero" under `parent` with the model "Model". The magazine display ("InfoBullet"
// with "CountBullet" and "Reload") fills `magazineSlot`, an interface rect; without one the
// hero gets a canvas of its own for it.
Hero* CreateHero(mb::SceneManager& scenes, mb::Transform* parent, const HeroRecord& record,
                 mb::GameObject* magazineSlot = nullptr);
// What every hero gets whatever it holds: its authored type, stats and upgrades, its sound
// emitter, the magazine display in `magazineSlot` (or a canvas of its own) and the
// empty-magazine sign. The hero's models are its builder's.
void DressHero(mb::SceneManager& scenes, Hero& hero, const HeroRecord& record, mb::GameObject* magazineSlot);
// The live upgrade records of an authored hero (unknown types are logged and left out).
std::vector<Hero::UpgradeHero> HeroUpgrades(const HeroRecord& record);
