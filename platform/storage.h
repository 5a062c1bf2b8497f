#pragma once
// Player preferences: small typed values by key, kept in prefs.db (SQLite) in the data folder.
// Every setter is its own committed transaction, so a value is on disk when the call returns.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace mb {

using PrefValue = std::variant<int, float, std::string>;

class PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Never fails: a damaged prefs.db is kept aside as prefs.db.bad-YYYYMMDD-HHMMSS and a fresh
  // store takes its place; when no file can be used at all the store lives in memory.
  static std::unique_ptr<PrefStore> open(const std::filesystem::path& dataDir);
  static std::unique_ptr<PrefStore> inMemory();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // False when running on the in-memory fallback (nothing will outlive the process).
  bool persistent() const { return persistent_; }

  // A key stored as another kind reads as the default.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.f) const;
  std::string getString(std::string_view key, std::string_view def = "") const;

  // Setting a key with a new kind replaces its kind. A failed write is logged and changes nothing.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);  // NaN cannot be stored and is refused
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Writes are already durable; this folds the write-ahead log back into the main file.
  void save();

  // Whatever is stored under `key`, whatever its kind.
  std::optional<PrefValue> raw(std::string_view key) const;

 private:
  struct Statements;
  PrefStore(sqlite3* db, bool persistent, std::string label);
  bool store(std::string_view key, const PrefValue& value);
  void reload(std::string_view key);
  void reloadAll();

  sqlite3* db_;
  bool persistent_;
  std::string label_;  // the file (or ":memory:") named in log lines
  std::unique_ptr<Statements> stmts_;
  mutable std::mutex mutex_;
  // Mirror of the table, changed only after the database accepted the change.
  std::map<std::string, PrefValue, std::less<>> values_;
};

// The game's entry point to preferences. The engine installs the store it opened (and installs
// nullptr before destroying it); until then reads give the defaults and every change is logged as lost.
class PlayerPrefs {
 public:
  static void install(PrefStore* store);
  static PrefStore* installed();

  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0.f);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace mb
