/*
 * Reads an int or a float from the preference store and checks it against the caller's range. The
 * default and values in range come back as stored; others are swapped for a replacement and
 * logged. The store itself is not rewritten, so a bad value is logged again at each read.
 */
#include "settings/StoredValue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/storage.h"

int ReadStoredInt(std::string_view key, int def, int min, int max, OutOfRange use) {
  const int stored = mb::PlayerPrefs::GetInt(key, def);
  // An absent key (or one stored as another kind) reads as the default, which is always fine.
  if (stored == def || (stored >= min && stored <= max)) return stored;
  // Clamping needs min <= max. With [0, 10], a stored 14 gives 10 under Nearest and def under
  // Default.
  const int used = use == OutOfRange::Default ? def : std::clamp(stored, min, max);
  mb::log::warnf("Stored {} = {} is outside [{}, {}]; {} is used instead", key, stored, min, max, used);
  return used;
}

float ReadStoredFloat(std::string_view key, float def, float min, float max, OutOfRange use) {
  const float stored = mb::PlayerPrefs::GetFloat(key, def);
  if (stored == def || (stored >= min && stored <= max)) return stored;  // false for NaN
  const float used =
      use == OutOfRange::Default || !std::isfinite(stored) ? def : std::clamp(stored, min, max);
  mb::log::warnf("Stored {} = {:.7g} is outside [{:.7g}, {:.7g}]; {:.7g} is used instead", key, stored, min,
                 max, used);
  return used;
}
