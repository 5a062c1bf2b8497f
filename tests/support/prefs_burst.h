#pragma once
// What the prefs_burst tool writes for step i, so the crash test can check every value exactly.
#include <string>

#include "platform/storage.h"

namespace mb::test {

inline constexpr const char* kBurstCounter = "burst_count";  // rewritten every step: tests updates too

inline std::string burstKey(int i) { return "burst_" + std::to_string(i); }

inline PrefValue burstValue(int i) {
  switch (i % 3) {
    case 0: return i * 7919 - 1'000'000;
    case 1: return static_cast<float>(i) / 7.f - 3.25f;
    default: return "value " + std::to_string(i) + " with 'quotes'";
  }
}

}  // namespace mb::test
