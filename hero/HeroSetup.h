#pragma once
// Building the hero on the base: its soldier, muzzle and flash, emitter, the floating
// magazine counter and reload countdown, and the empty-magazine sign.
#include "data/HeroData.h"
#include "hero/Hero.h"
#include "platform/scene.h"

// The hero from assets/hero.json (its defaults when the file is missing or faulty).
Hero* CreateHero(mb::SceneManager& scenes, mb::Transform* parent);
// An object "Hero" under `parent` with the model "Model", and "InfoBullet" / "Reload" over it.
Hero* CreateHero(mb::SceneManager& scenes, mb::Transform* parent, const HeroRecord& record);
// The live upgrade records of an authored hero (unknown types are logged and left out).
std::vector<Hero::UpgradeHero> HeroUpgrades(const HeroRecord& record);
