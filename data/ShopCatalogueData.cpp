/*
 * Reads the shop's record and then repairs its numbers, so callers get a usable price table and
 * tuning even when the read fails; the item lists pass through as read.
 */
#include "data/ShopCatalogueData.h"

#include <cmath>

#include "platform/assets.h"
#include "platform/log.h"

ShopCatalogueData LoadShopCatalogue(const char* relative) {
  ShopCatalogueData catalogue;
  mb::assets::readRecord(relative, catalogue);
  // A default-built record supplies each fallback, so the header's initialisers stay the one place
  // to change them.
  const ShopCatalogueData defaults;
  if (catalogue.unlockPrice.empty()) {
    mb::log::errorf("{}: unlockPrice is empty; using the default table", relative);
    catalogue.unlockPrice = defaults.unlockPrice;
  }
  // A price of 0 in {250, 0, 600} becomes 600, the last default.
  for (int& price : catalogue.unlockPrice)
    if (price < 1) {
      mb::log::errorf("{}: a draw price of {} coins; using {}", relative, price, defaults.unlockPrice.back());
      price = defaults.unlockPrice.back();
    }
  if (catalogue.randomMovesBeforeUnlocking < 1) {
    mb::log::errorf("{}: randomMovesBeforeUnlocking must be at least 1; using {}", relative,
                    defaults.randomMovesBeforeUnlocking);
    catalogue.randomMovesBeforeUnlocking = defaults.randomMovesBeforeUnlocking;
  }
  // NaN fails every ordered comparison, so the test against 0 would let it through without
  // isfinite.
  if (!std::isfinite(catalogue.randomAnimationDuration) || catalogue.randomAnimationDuration <= 0.f) {
    mb::log::errorf("{}: randomAnimationDuration must be above 0 seconds; using {}", relative,
                    defaults.randomAnimationDuration);
    catalogue.randomAnimationDuration = defaults.randomAnimationDuration;
  }
  return catalogue;
}
