#pragma once
// The premium soldiers the player owns, and how one is put on the field: at most one of each
// kind stands there, so the one already there leaves first; then the new one takes the first
// free case, or the weakest unit's case on a full field.
#include <array>
#include <string_view>

namespace PremiumRoster {

struct Kind {
  int id;                   // catalogue id
  std::string_view button;  // the menu control's name, as scripts click it
  std::string_view label;   // what the control reads
};

inline constexpr std::array<Kind, 3> kKinds{{
    {100, "premium-spy", "Spy"},
    {101, "premium-flamethrower", "Flamethrower"},
    {102, "premium-raygun", "Ray Gunner"},
}};

// Places the premium unit of catalogue id `id`; false (one log line, nothing changed) for an
// id that is no premium kind of the catalogue, or with no field.
bool Place(int id);

}  // namespace PremiumRoster
