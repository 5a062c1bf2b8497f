#pragma once
// The hero as authored (assets/hero.json): its type, range, interval and damage, and the
// table of its three upgrades. Upgrades are named by text ("Damage", "Bullet", "Reload").
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

struct HeroUpgradeRecord {
  std::string type = "Damage";
  int lvlUpgradeMAX = 10;
  float valueInitUpgrade = 1.f;
  float valueToAddLvlUP = 1.f;
  std::vector<int> priceUpgrade{100};
};
MB_JSON_RECORD(HeroUpgradeRecord, type, lvlUpgradeMAX, valueInitUpgrade, valueToAddLvlUP, priceUpgrade)

struct HeroRecord {
  std::string typeHero = "Rifle";
  float rangeInit = 14.f;
  float fireRateInit = 0.25f;  // seconds between automatic shots (the auto-fire bonus)
  float damageInit = 12.f;
  std::vector<HeroUpgradeRecord> upgradeList;
};
MB_JSON_RECORD(HeroRecord, typeHero, rangeInit, fireRateInit, damageInit, upgradeList)

// Reads and checks the hero: each fault is one log line and a safe value (a level cap below
// 0 becomes 0, an empty price list a single price of 0, a non-positive range or interval 1).
bool loadHero(HeroRecord& out, std::string_view relativePath = "hero.json");
void checkHero(HeroRecord& hero, std::string_view what);
