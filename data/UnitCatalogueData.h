#pragma once
// The unit catalogue as authored (assets/units.json): every kind of soldier with its level
// templates, the price table of purchases and the bounds of a unit's first-shot delay.
// Kinds are named by text here ("Gun", "Buy"); the game maps the names to its enumerations.
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

struct UnitLevelRecord {
  int maxStars = 3;
  std::string nameUnit;  // shown by the new-unit pop-up
  std::string comment;
  int power = 1;  // rating marks, 1..5
  int range = 1;
  int speed = 1;
  float baseRange = 6.f;   // world units at 1 star
  float damage = 10.f;     // per shot at 1 star
  float fireDelay = 1.f;   // seconds between shots at 1 star
  // Factors per star above 1 (the interval's is below 1: more stars fire faster).
  float rangeLVLUP = 1.05f;
  float fireRateLVLUP = 0.9f;
  float damageLVLUP = 1.5f;
  float powerShootBack = 0.08f;  // recoil, world units
};
MB_JSON_RECORD(UnitLevelRecord, maxStars, nameUnit, comment, power, range, speed, baseRange, damage,
               fireDelay, rangeLVLUP, fireRateLVLUP, damageLVLUP, powerShootBack)

struct UnitKindRecord {
  int IDUnit = 0;
  std::string nameUnit;
  std::string unitEnum = "NONE";
  std::string howToGet = "None";
  int waveUnlock = 1;
  int probaToHave = 10;
  std::vector<float> color{0.36f, 0.5f, 0.3f};  // uniform colour, rgb 0..1
  std::vector<UnitLevelRecord> levels;
};
MB_JSON_RECORD(UnitKindRecord, IDUnit, nameUnit, unitEnum, howToGet, waveUnlock, probaToHave, color,
               levels)

struct UnitCatalogueRecord {
  std::vector<int> priceUnits;
  std::vector<float> rangeFrequence{0.2f, 0.8f};  // seconds: min, max
  std::vector<UnitKindRecord> units;
};
MB_JSON_RECORD(UnitCatalogueRecord, priceUnits, rangeFrequence, units)

// Reads and checks the catalogue: every fault is one log line naming the file and the field,
// and the value falls back to a safe default (a kind without levels is left out).
bool loadUnitCatalogue(UnitCatalogueRecord& out, std::string_view relativePath = "units.json");
// The same checks on a record already in memory.
void checkUnitCatalogue(UnitCatalogueRecord& catalogue, std::string_view what);
