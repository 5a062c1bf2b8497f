#pragma once
// Flags in the preference store: written as 1 or 0, read as true exactly when 1, so a
// stray 2 (or any other value) reads as off.
#include <string_view>

#include "platform/storage.h"

inline bool ReadFlag(std::string_view key, bool defaultOn) {
  return mb::PlayerPrefs::GetInt(key, defaultOn ? 1 : 0) == 1;
}

inline void WriteFlag(std::string_view key, bool on) { mb::PlayerPrefs::SetInt(key, on ? 1 : 0); }
