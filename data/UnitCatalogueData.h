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

// How the specialised classes of the army fight, where a kind's class needs it (the sniper's
// piercing shot, the drone operator's drones).
struct UnitSpecialRecord {
  bool ShootInLine = false;  // a sniper's shot pierces the line of enemies
  int countDrones = 1;       // drones a drone operator releases at the start of a fight
  // Each drone's own stats, whatever its operator's stars.
  float speedDrone = 2.f;      // share of the way to its hovering spot covered per second
  float droneRange = 7.f;      // world units
  float droneFireRate = 0.6f;  // seconds between shots
  float droneDamage = 5.f;     // per shot
};
MB_JSON_RECORD(UnitSpecialRecord, ShootInLine, countDrones, speedDrone, droneRange, droneFireRate,
               droneDamage)

// How the premium soldiers fight (the ray gun's bursts, the spy's turret).
struct UnitPremiumRecord {
  bool canSwitchTarget = false;  // the beam follows its target; false: locked where it stood
  float cooldownDuration = 2.f;  // seconds of charging between bursts
  float laserDuration = 1.f;     // seconds of one burst
  // The turret the spy drops fights with its own numbers, whatever the spy's stars.
  float turretRange = 6.f;      // world units
  float turretFireRate = 0.8f;  // seconds between shots
  float turretDamage = 15.f;    // per shot
};
MB_JSON_RECORD(UnitPremiumRecord, canSwitchTarget, cooldownDuration, laserDuration, turretRange,
               turretFireRate, turretDamage)

struct UnitKindRecord {
  int IDUnit = 0;
  std::string nameUnit;
  std::string unitEnum = "NONE";
  std::string howToGet = "None";
  int waveUnlock = 1;
  int probaToHave = 10;
  std::vector<float> color{0.36f, 0.5f, 0.3f};  // uniform colour, rgb 0..1
  // The class the kind fights with ("Unit_1", "Unit_Sniper", ...), and its authored values.
  std::string unitClass = "Unit_1";
  UnitSpecialRecord special;
  UnitPremiumRecord premium;
  std::vector<UnitLevelRecord> levels;
};
MB_JSON_RECORD(UnitKindRecord, IDUnit, nameUnit, unitEnum, howToGet, waveUnlock, probaToHave, color,
               unitClass, special, premium, levels)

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
