#pragma once
// What the prefs_groups tool writes, so the batch test can check every group exactly. Group i
// stands for a unit put on case i % kGroupCases: its three keys, plus the number of the last
// group, all in one batch.
#include <string>

namespace mb::test {

inline constexpr int kGroupCases = 12;
inline constexpr const char* kLastGroup = "last_group";

inline std::string groupCaseKey(int slot) { return "Unit_Case" + std::to_string(slot); }
inline std::string groupLevelKey(int slot) { return "Unit_Level" + std::to_string(slot); }
inline std::string groupStarsKey(int slot) { return "Unit_StarsLevel" + std::to_string(slot); }

// The three values of group i: any two of them tell the group they came from.
inline int groupCase(int i) { return i; }
inline int groupLevel(int i) { return 2 * i + 1; }
inline int groupStars(int i) { return 3 * i + 2; }

}  // namespace mb::test
