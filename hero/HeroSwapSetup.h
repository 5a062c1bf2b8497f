#pragma once
// Building the hero with weapon modes: the rifle, gun and bazooka sets on the base (a soldier
// holding each weapon, its muzzle, flash and projectile), the body the touch finds, the
// authored stats of each mode, and its weapon wheel.
#include "data/HeroData.h"
#include "hero/HeroSwap.h"
#include "platform/scene.h"

// The hero from assets/hero.json (its defaults when the file is missing or faulty). The
// magazine display fills `magazineSlot` as for a plain hero; the wheel goes under
// `wheelParent`, an interface rect filling the screen (without one, a canvas of its own).
HeroSwap* CreateHeroSwap(mb::SceneManager& scenes, mb::Transform* parent, mb::GameObject* magazineSlot,
                         mb::GameObject* wheelParent);
HeroSwap* CreateHeroSwap(mb::SceneManager& scenes, mb::Transform* parent, const HeroRecord& record,
                         mb::GameObject* magazineSlot = nullptr, mb::GameObject* wheelParent = nullptr);
// The per-mode stats of an authored hero: a mode it does not list fights with its own
// damageInit and rangeInit; an unknown mode name is logged and left out.
std::array<HeroSwap::ModeStats, 3> HeroModeStats(const HeroRecord& record);
