/*
 * Reads the hero into a local record, repairs its numbers and hands it over even when the read
 * failed; the result reports the read alone.
 */
#include "data/HeroData.h"

#include "platform/assets.h"
#include "platform/log.h"

void checkHero(HeroRecord& h, std::string_view what) {
  if (h.rangeInit <= 0.f) {
    mb::log::errorf("{}: rangeInit {} is not positive, using 1", what, h.rangeInit);
    h.rangeInit = 1.f;
  }
  if (h.fireRateInit <= 0.f) {
    mb::log::errorf("{}: fireRateInit {} is not positive, using 1", what, h.fireRateInit);
    h.fireRateInit = 1.f;
  }
  // The modes come after the hero's own range, because they borrow it: with a hero range of -3 and
  // a mode range of 0, the hero is first set to 1 and the mode then takes that 1. A mode damage of
  // 0 is accepted.
  for (HeroModeRecord& m : h.modes) {
    if (m.rangeInit <= 0.f) {
      mb::log::errorf("{}: mode {} has rangeInit {}, using {}", what, m.mode, m.rangeInit, h.rangeInit);
      m.rangeInit = h.rangeInit;
    }
    if (m.damageInit < 0.f) {
      mb::log::errorf("{}: mode {} has damageInit {}, using {}", what, m.mode, m.damageInit, h.damageInit);
      m.damageInit = h.damageInit;
    }
  }
  for (HeroUpgradeRecord& u : h.upgradeList) {
    if (u.lvlUpgradeMAX < 0) {
      mb::log::errorf("{}: upgrade {} has lvlUpgradeMAX {}, using 0", what, u.type, u.lvlUpgradeMAX);
      u.lvlUpgradeMAX = 0;
    }
    if (u.priceUpgrade.empty()) {
      mb::log::errorf("{}: upgrade {} has no prices, using 0", what, u.type);
      u.priceUpgrade = {0};
    }
  }
}

bool loadHero(HeroRecord& out, std::string_view relativePath) {
  HeroRecord read;
  const bool ok = mb::assets::readRecord(relativePath, read);
  checkHero(read, relativePath);
  out = std::move(read);
  return ok;
}
