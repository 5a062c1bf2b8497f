#pragma once
// Player preferences: small typed values by key, kept in prefs.db (SQLite) in the data folder.
// Every setter is its own committed transaction, so a value is in the file when the call returns;
// inside a PrefsBatch the changes wait for the batch and commit together.
//
// Durability. The file runs a write-ahead log with synchronous=NORMAL: a commit appends to the
// log and returns without waiting for the disk (tens of microseconds, not the few hundred an
// fsync per write costs on the main thread). A process that crashes or is killed (SIGKILL
// included) loses nothing it was told is done: the log sits in the system's cache and the next
// open replays every committed transaction. Only a power cut or a kernel crash can lose the last
// few transactions, those since the last checkpoint; the store then opens as it was at an
// earlier commit, never torn or corrupt, and a batch is still whole or absent. For a game's
// progress that is the right price: a player who loses power may replay the last level or two,
// while syncing every coin would stall frames all session. The disk is synced when the log is
// folded back into prefs.db: by save() (PlayerPrefs::Save), by SQLite's automatic checkpoint
// once the log holds 1000 pages (its default, kept: later commits reuse the log from its start,
// so it stays near 4 MB), and when the store closes. A file system without write-ahead logging
// falls back to a rollback journal synced on every commit (FULL), slow but just as safe.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace mb {

using PrefValue = std::variant<int, float, std::string>;

class PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Never fails. Only a damaged prefs.db (not a database, failed integrity check, wrong table)
  // is kept aside as prefs.db.bad-YYYYMMDD-HHMMSS with a fresh store in its place. A file that
  // cannot be written (read-only file or folder, full disk, I/O error) is left as it is: its
  // values are read and the session's changes live in memory. When no file can be used at all
  // the store lives in memory. Each of these is one log line.
  static std::unique_ptr<PrefStore> open(const std::filesystem::path& dataDir);
  static std::unique_ptr<PrefStore> inMemory();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // False when changes go to memory only (nothing will outlive the process): the in-memory
  // fallback, a store that could only be read, or one whose file stopped taking writes.
  bool persistent() const;

  // Called after every transaction the database commits, with the keys it changed (a batch
  // is one call; a deletion of every key shows as "*"). For checks; nullptr removes it. It
  // runs with the store locked and must not change the store.
  using CommitObserver = std::function<void(const std::vector<std::string>& keys)>;
  void onCommit(CommitObserver observer);

  // A key stored as another kind reads as the default.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.f) const;
  std::string getString(std::string_view key, std::string_view def = "") const;

  // Setting a key with a new kind replaces its kind. A write the database refuses is logged and
  // changes nothing. When the file itself stops taking writes (full disk, read-only, I/O error)
  // the store says so once and keeps this and every later change in memory; the file keeps
  // what it last committed.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);  // NaN cannot be stored and is refused
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Writes already survive a crash of the process; this folds the write-ahead log back into the
  // main file and syncs the disk, so they survive a power cut too.
  void save();

  // Whatever is stored under `key`, whatever its kind.
  std::optional<PrefValue> raw(std::string_view key) const;

 private:
  friend class PrefsBatch;
  struct Statements;
  using Values = std::map<std::string, PrefValue, std::less<>>;
  PrefStore(sqlite3* db, bool persistent, std::string label);
  bool store(std::string_view key, const PrefValue& value);
  // After a failed change: true when the change is refused (logged; an open batch is then
  // dropped whole); false when the file stopped taking writes, the store has gone to memory
  // and the change is to be kept there.
  bool refused(int code, std::string_view what, std::string_view error);
  void detach(std::string_view why);
  void committed(std::string_view key);
  void reload(std::string_view key);
  void reloadAll();
  void beginBatch();
  void endBatch(bool keep, const char* why);

  sqlite3* db_;
  bool persistent_;
  std::string label_;  // the file (or ":memory:") named in log lines
  std::unique_ptr<Statements> stmts_;
  // Recursive: a batch holds it from its first scope to its last, and its thread goes on
  // reading and writing meanwhile; other threads wait for the batch.
  mutable std::recursive_mutex mutex_;
  // Mirror of the table, changed only after the database accepted the change (or, once the
  // store is in memory only, at once).
  Values values_;
  CommitObserver commitObserver_;
  std::vector<std::string> batchKeys_;  // changed by the open batch, for the observer

  // The open batch: nesting depth, the mirror as it was before it, and whether it is to be
  // dropped when its outermost scope ends.
  int batchDepth_ = 0;
  bool transactionOpen_ = false;
  bool batchDropped_ = false;
  const char* dropReason_ = nullptr;
  Values beforeBatch_;
};

// A group of changes that reach the file together or not at all. Every change made through the
// store (or PlayerPrefs) while a batch is alive joins one transaction, committed when the
// outermost batch ends normally, so the values are durable when the operation returns. Reads
// inside see the pending values. Nested batches join the outer one. A batch left by an
// exception, or abandoned, drops the whole group: the file and the values read go back to what
// they were before the outermost batch began.
class PrefsBatch {
 public:
  explicit PrefsBatch(PrefStore& store);
  // On the installed store; does nothing when none is installed.
  PrefsBatch();
  ~PrefsBatch();
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

  // Drops the group this batch belongs to (with its outer batches' changes) when it ends.
  void abandon();

 private:
  PrefStore* store_;
  int exceptions_;
  bool abandoned_ = false;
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
