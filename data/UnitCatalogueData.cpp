/*
 * Reads the unit catalogue and repairs it in memory before handing it over. The loader runs the
 * checks whether or not the read succeeded, and its result reports the read alone, so true can
 * still come with repaired values. Kinds without levels are dropped, while the other checked
 * faults are replaced by usable values.
 */
#include "data/UnitCatalogueData.h"

#include <algorithm>

#include "platform/assets.h"
#include "platform/log.h"

void checkUnitCatalogue(UnitCatalogueRecord& c, std::string_view what) {
  if (c.priceUnits.empty()) {
    mb::log::errorf("{}: priceUnits is empty, using a single price of 10", what);
    c.priceUnits = {10};
  }
  for (int& p : c.priceUnits)
    if (p < 0) {
      mb::log::errorf("{}: priceUnits holds a negative price {}, using 0", what, p);
      p = 0;
    }
  // The size test comes first and short-circuits, so the two elements are read only when both
  // exist; equal bounds pass.
  if (c.rangeFrequence.size() != 2 || c.rangeFrequence[0] > c.rangeFrequence[1]) {
    mb::log::errorf("{}: rangeFrequence must be [min, max], using [0.2, 0.8]", what);
    c.rangeFrequence = {0.2f, 0.8f};
  }
  // Kinds that pass are moved into a second list in file order, so leaving one out does not
  // disturb the loop over c.units.
  std::vector<UnitKindRecord> kept;
  for (UnitKindRecord& k : c.units) {
    if (k.levels.empty()) {
      mb::log::errorf("{}: unit {} ({}) has no levels and is left out", what, k.IDUnit, k.nameUnit);
      continue;
    }
    if (k.color.size() != 3) {
      mb::log::errorf("{}: unit {} colour must be [r, g, b]", what, k.IDUnit);
      k.color = {0.36f, 0.5f, 0.3f};
    }
    if (k.probaToHave < 0) {
      mb::log::errorf("{}: unit {} has a negative probaToHave, using 0", what, k.IDUnit);
      k.probaToHave = 0;
    }
    UnitPremiumRecord& premium = k.premium;
    // A zero cooldown is accepted but a zero burst is not. Either fault resets both values: a
    // burst of 0 s every 5 s becomes 1 s every 2 s.
    if (premium.cooldownDuration < 0.f || premium.laserDuration <= 0.f) {
      mb::log::errorf("{}: unit {} has a premium burst of {} s every {} s, using 1 s every 2 s", what,
                      k.IDUnit, premium.laserDuration, premium.cooldownDuration);
      premium.cooldownDuration = 2.f;
      premium.laserDuration = 1.f;
    }
    if (premium.turretFireRate <= 0.f || premium.turretRange <= 0.f) {
      mb::log::errorf("{}: unit {} has a turret range {} and interval {}, using 6 and 0.8 s", what, k.IDUnit,
                      premium.turretRange, premium.turretFireRate);
      premium.turretRange = 6.f;
      premium.turretFireRate = 0.8f;
    }
    UnitSpecialRecord& sp = k.special;
    if (sp.countDrones < 0) {
      mb::log::errorf("{}: unit {} has countDrones {}, using 1", what, k.IDUnit, sp.countDrones);
      sp.countDrones = 1;
    }
    // One log line covers all four stats, but only the faulty ones are replaced: speed 0 with
    // range 9 gives speed 2 and range 9. Zero damage is allowed.
    if (sp.speedDrone <= 0.f || sp.droneRange <= 0.f || sp.droneFireRate <= 0.f || sp.droneDamage < 0.f) {
      mb::log::errorf("{}: unit {} has a drone stat out of range, using the default", what, k.IDUnit);
      const UnitSpecialRecord def;
      if (sp.speedDrone <= 0.f) sp.speedDrone = def.speedDrone;
      if (sp.droneRange <= 0.f) sp.droneRange = def.droneRange;
      if (sp.droneFireRate <= 0.f) sp.droneFireRate = def.droneFireRate;
      if (sp.droneDamage < 0.f) sp.droneDamage = def.droneDamage;
    }
    for (UnitLevelRecord& l : k.levels) {
      if (l.maxStars < 1) {
        mb::log::errorf("{}: unit {} has maxStars {}, using 1", what, k.IDUnit, l.maxStars);
        l.maxStars = 1;
      }
      if (l.fireDelay <= 0.f) {
        mb::log::errorf("{}: unit {} has fireDelay {}, using 1", what, k.IDUnit, l.fireDelay);
        l.fireDelay = 1.f;
      }
      // A factor of 1 makes extra stars leave that stat unchanged; sound factors beside it are
      // kept.
      if (l.rangeLVLUP <= 0.f || l.fireRateLVLUP <= 0.f || l.damageLVLUP <= 0.f) {
        mb::log::errorf("{}: unit {} has a star factor at or below 0, using 1", what, k.IDUnit);
        if (l.rangeLVLUP <= 0.f) l.rangeLVLUP = 1.f;
        if (l.fireRateLVLUP <= 0.f) l.fireRateLVLUP = 1.f;
        if (l.damageLVLUP <= 0.f) l.damageLVLUP = 1.f;
      }
      // These last corrections are not logged: a rating of 9 becomes 5, and 0 becomes 1.
      if (l.powerShootBack < 0.f) l.powerShootBack = 0.f;
      l.power = std::clamp(l.power, 1, 5);
      l.range = std::clamp(l.range, 1, 5);
      l.speed = std::clamp(l.speed, 1, 5);
    }
    kept.push_back(std::move(k));
  }
  c.units = std::move(kept);
}

bool loadUnitCatalogue(UnitCatalogueRecord& out, std::string_view relativePath) {
  UnitCatalogueRecord read;
  const bool ok = mb::assets::readRecord(relativePath, read);
  checkUnitCatalogue(read, relativePath);
  // Assigned even after a failed read, so the caller's earlier contents are replaced either way.
  out = std::move(read);
  return ok;
}
