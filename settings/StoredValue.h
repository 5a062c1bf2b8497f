#pragma once
// Numbers read back from the preference store. The store is a file in the player's data folder,
// so any value may have been edited by hand or come from an older build: every read names the
// range the game can play with. A value outside it is logged (one line naming the key, the
// stored value and what is used instead) and replaced; an absent key quietly reads as the
// default, as every store read does.
#include <string_view>

enum class OutOfRange {
  Default,  // use the read's default
  Nearest,  // use the nearest end of the range
};

// `def` is what an absent key reads as; it need not lie inside [min, max].
int ReadStoredInt(std::string_view key, int def, int min, int max, OutOfRange use = OutOfRange::Nearest);

// NaN and the infinities always read as `def`; a finite value outside [min, max] as `use` says.
float ReadStoredFloat(std::string_view key, float def, float min, float max,
                      OutOfRange use = OutOfRange::Nearest);
