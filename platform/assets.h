#pragma once
// The authored data the game ships with: JSON records, read from the assets folder. Tests
// point the folder at a small fixture of their own.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "platform/log.h"

namespace mb::assets {

// The environment variable that names another assets folder (a copy being authored or tested).
inline constexpr const char* kRootVariable = "MB_ASSETS_DIR";

// The folder authored files are read from: $MB_ASSETS_DIR when set, else besideProgram() of
// the running program's folder. `--assets DIR` sets another with setRoot.
std::filesystem::path root();
void setRoot(std::filesystem::path folder);
// Back to the default folder.
void resetRoot();

// Where a program in `programFolder` (PREFIX/bin) finds its assets: PREFIX/share/merge-bastion.
std::filesystem::path besideProgram(const std::filesystem::path& programFolder);

// Nullopt when root() is a folder; else one line naming where the assets were looked for.
std::optional<std::string> missingRootProblem();

// The text of `relative` under root(); nullopt with one log line when it cannot be read.
std::optional<std::string> read(std::string_view relative);

// Fills `out` from the JSON file; a missing or malformed file is one log line naming it and
// leaves `out` as it was (its defaults), returning false.
template <class T>
bool readRecord(std::string_view relative, T& out) {
  auto text = read(relative);
  if (!text) return false;
  return fromJson(*text, out, relative);
}

}  // namespace mb::assets
