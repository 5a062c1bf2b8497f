#pragma once
// Flags in the preference store: written as 1 or 0, read as true exactly when 1, so a
// stray 2 (or any other value) reads as off, with one log line naming the key.
#include <string_view>

#include "platform/log.h"
#include "platform/storage.h"

inline bool ReadFlag(std::string_view key, bool defaultOn) {
  const int stored = mb::PlayerPrefs::GetInt(key, defaultOn ? 1 : 0);
  if (stored != 0 && stored != 1)
    mb::log::warnf("Stored flag {} = {} is neither 0 nor 1; it reads as off", key, stored);
  return stored == 1;
}

inline void WriteFlag(std::string_view key, bool on) { mb::PlayerPrefs::SetInt(key, on ? 1 : 0); }
