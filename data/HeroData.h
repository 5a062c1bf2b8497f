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

// One weapon mode of the hero: its base damage and range while that weapon is in hand.
struct HeroModeRecord {
  std::string mode = "Rifle";  // "Rifle", "Gun" or "Bazooka"
  float damageInit = 12.f;
  float rangeInit = 14.f;
};
MB_JSON_RECORD(HeroModeRecord, mode, damageInit, rangeInit)

struct HeroRecord {
  std::string typeHero = "Rifle";
  float rangeInit = 14.f;
  float fireRateInit = 0.25f;  // seconds between automatic shots (the auto-fire bonus)
  float damageInit = 12.f;
  std::vector<HeroUpgradeRecord> upgradeList;
  // The weapon modes; a mode left out fights with damageInit and rangeInit above.
  std::vector<HeroModeRecord> modes{{"Rifle", 12.f, 14.f}, {"Gun", 12.f, 14.f}, {"Bazooka", 15.f, 10.f}};
};
MB_JSON_RECORD(HeroRecord, typeHero, rangeInit, fireRateInit, damageInit, upgradeList, modes)

// Reads and checks the hero: each fault is one log line and a safe value (a level cap below
// 0 becomes 0, an empty price list a single price of 0, a non-positive range or interval 1;
// a mode with a non-positive range gets the hero's range, one with negative damage the hero's
// damage).
bool loadHero(HeroRecord& out, std::string_view relativePath = "hero.json");
void checkHero(HeroRecord& hero, std::string_view what);
