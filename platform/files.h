#pragma once
// Whole-file text in the data folder: save games, timers, anything that is not a preference.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mb {

class DataFiles {
 public:
  explicit DataFiles(std::filesystem::path dataDir);

  // Names are relative to the data folder; one leading '/' is accepted and means the folder
  // itself ("/Timer_x.txt"). Subfolders are allowed ("saves/slot1.json") and made on write.
  // Refused with one log line: a ".." component, a backslash, a NUL, no file name, or a name
  // that resolves (through links) outside the folder.

  // nullopt when the file is missing (quietly) or unreadable (logged).
  std::optional<std::string> read(std::string_view name) const;
  // Atomic replace: readers see either the whole old text or the whole new one, even after a crash.
  bool write(std::string_view name, std::string_view text);
  // Adds to the end (creating the file); durable when it returns true.
  bool append(std::string_view name, std::string_view text);
  // True for an existing regular file.
  bool exists(std::string_view name) const;
  // True when a file was removed; false when there was none (quietly) or on failure (logged).
  bool remove(std::string_view name);
  // Renames a damaged file to NAME.bad-YYYYMMDD-HHMMSS so it is kept but out of the way.
  // Returns its new path, or nullopt (logged).
  std::optional<std::filesystem::path> keepAside(std::string_view name);

  // Full path for `name`, or nullopt (logged) when the name is refused.
  std::optional<std::filesystem::path> resolve(std::string_view name) const;
  std::filesystem::path dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
};

// Renames `file` (and any of `file`+companion, e.g. "-wal") to `file`.bad-YYYYMMDD-HHMMSS[-N],
// never replacing an existing file. Returns the new path of `file`, or nullopt with the reason
// in `error`. Does not log: callers fold the outcome into their own line.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error,
                                               std::span<const std::string_view> companions = {});

}  // namespace mb
