#include "platform/storage.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectKey = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT kind, value, key FROM prefs";

// Files SQLite keeps beside prefs.db; they belong to it and move with it.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

using Values = std::map<std::string, PrefValue, std::less<>>;

class Statement {
 public:
  Statement() = default;
  // `keep`: prepared once and reused for the store's whole life.
  Statement(sqlite3* db, const char* sql, bool keep = false) {
    if (db) sqlite3_prepare_v3(db, sql, -1, keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept : stmt_(std::exchange(o.stmt_, nullptr)) {}
  Statement& operator=(Statement&& o) noexcept {
    std::swap(stmt_, o.stmt_);
    return *this;
  }
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Clears the bindings on the way out so the statement never holds a caller's buffer.
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, so an empty view needs a real (empty) string.
  sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

const char* kindName(const PrefValue& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Reads the (kind, value) columns at `col`; nullopt for a row this store would never have written.
std::optional<PrefValue> decodeRow(sqlite3_stmt* s, int col) {
  const std::string kind = columnText(s, col);
  const int type = sqlite3_column_type(s, col + 1);
  if (kind == "int" && type == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(s, col + 1);
    if (v >= INT_MIN && v <= INT_MAX) return PrefValue(static_cast<int>(v));
  } else if (kind == "float" && type == SQLITE_FLOAT) {
    const double v = sqlite3_column_double(s, col + 1);
    if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) return PrefValue(static_cast<float>(v));
  } else if (kind == "string" && type == SQLITE_TEXT) {
    return PrefValue(columnText(s, col + 1));
  }
  return std::nullopt;
}

// Steps a change once; returns SQLite's message on failure, empty on success.
template <class Bind>
std::string runChange(sqlite3* db, sqlite3_stmt* s, Bind bind) {
  if (!s) return sqlite3_errmsg(db);
  Reset reset{s};
  bind(s);
  if (sqlite3_step(s) == SQLITE_DONE) return {};
  return sqlite3_errmsg(db);
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

// First column of the first row as text, or nullopt with `error` set.
std::optional<std::string> queryText(sqlite3* db, const char* sql, std::string& error) {
  Statement st(db, sql);
  if (!st) {
    error = sqlite3_errmsg(db);
    return std::nullopt;
  }
  const int rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) return columnText(st.get(), 0);
  if (rc == SQLITE_DONE) return std::string();
  error = sqlite3_errmsg(db);
  return std::nullopt;
}

// Empty when `prefs` is missing (and may be created) or has exactly our columns.
std::optional<std::string> shapeProblem(sqlite3* db, std::string& error) {
  struct Column {
    const char* name;
    const char* type;
    int notNull;
    int pk;
  };
  static constexpr Column kExpected[] = {{"key", "TEXT", 0, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};

  auto objType = queryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", error);
  if (!objType) return std::nullopt;
  if (objType->empty()) {
    auto others = queryText(db, "SELECT name FROM sqlite_schema WHERE type = 'table' LIMIT 1", error);
    if (!others) return std::nullopt;
    if (!others->empty()) return "it holds other tables but no prefs table";
    return std::string();
  }
  if (*objType != "table") return "prefs is a " + *objType + ", not a table";

  Statement st(db, "PRAGMA table_info(prefs)");
  if (!st) {
    error = sqlite3_errmsg(db);
    return std::nullopt;
  }
  size_t n = 0;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    if (n == std::size(kExpected)) return "the prefs table has extra columns";
    const Column& want = kExpected[n++];
    if (columnText(st.get(), 1) != want.name || sqlite3_stricmp(columnText(st.get(), 2).c_str(), want.type) != 0 ||
        sqlite3_column_int(st.get(), 3) != want.notNull || sqlite3_column_int(st.get(), 5) != want.pk) {
      return fmt::format("the prefs table's column {} is not {}{}{}{}{}", n, want.name, *want.type ? " " : "",
                         want.type, want.notNull ? " NOT NULL" : "", want.pk ? " PRIMARY KEY" : "");
    }
  }
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return std::nullopt;
  }
  if (n != std::size(kExpected)) return "the prefs table lacks columns";
  return std::string();
}

// What came of trying one file (or ":memory:") as the store.
struct Attempt {
  sqlite3* db = nullptr;
  Values values;
  int skipped = 0;      // rows of a kind this store does not write
  std::string reason;   // why it cannot be used
  bool replaceable = true;  // false when the failure is passing (locked, out of memory): leave the file be
};

Attempt fail(Attempt a, sqlite3* db, int rc, std::string reason) {
  rc &= 0xff;
  a.replaceable = rc != SQLITE_BUSY && rc != SQLITE_LOCKED && rc != SQLITE_NOMEM && rc != SQLITE_INTERRUPT;
  a.reason = std::move(reason);
  sqlite3_close_v2(db);
  return a;
}

// quick_check lists one problem per line: keep the first real one so the log stays one line.
std::string summarise(const std::string& report) {
  std::vector<std::string> problems;
  size_t start = 0;
  while (start <= report.size()) {
    const size_t end = std::min(report.find('\n', start), report.size());
    std::string line = report.substr(start, end - start);
    if (!line.empty() && line.rfind("***", 0) != 0) problems.push_back(std::move(line));
    start = end + 1;
  }
  if (problems.empty()) return "unknown damage";
  if (problems.size() == 1) return problems[0];
  return fmt::format("{} (and {} more problems)", problems[0], problems.size() - 1);
}

// Looks at the header before SQLite does: given a file that is not a database, SQLite may
// delete the -wal beside it or initialise the file over its bytes. Empty when it looks sound.
std::string headerProblem(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size == 0) return {};  // missing or empty: SQLite makes a new database
  unsigned char h[100];
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return {};  // let SQLite report why it cannot be opened
  const size_t n = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  if (n < sizeof h) return "file is too short to be a database";
  if (std::memcmp(h, "SQLite format 3", 16) != 0) return "file is not a database";
  const unsigned page = h[16] == 0 && h[17] == 1 ? 65536u : (h[16] << 8) | h[17];
  if (page < 512 || page > 65536 || (page & (page - 1)) != 0) return "its header is damaged";
  if (size < page) return "file is truncated";
  return {};
}

Attempt openDatabase(const std::string& location, bool onDisk) {
  Attempt a;
  if (onDisk) {
    if (std::string problem = headerProblem(location); !problem.empty()) {
      a.reason = std::move(problem);
      return a;
    }
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(std::move(a), db, rc, db ? sqlite3_errmsg(db) : "out of memory");
  // Until the file has passed the checks below, closing must not checkpoint the log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);  // ms; rides over a checkpoint by another copy of the game
  if (onDisk && sqlite3_db_readonly(db, "main") == 1) return fail(std::move(a), db, SQLITE_READONLY, "it is read-only");

  std::string error;
  auto code = [&] { return sqlite3_extended_errcode(db); };
  if (onDisk) {
    auto check = queryText(db, "PRAGMA quick_check", error);
    if (!check) return fail(std::move(a), db, code(), error);
    if (*check != "ok") return fail(std::move(a), db, SQLITE_CORRUPT, "integrity check failed: " + summarise(*check));
  }
  auto problem = shapeProblem(db, error);
  if (!problem) return fail(std::move(a), db, code(), error);
  if (!problem->empty()) return fail(std::move(a), db, SQLITE_MISMATCH, *problem);

  if (onDisk) {
    auto mode = queryText(db, "PRAGMA journal_mode=WAL", error);
    if (!mode) return fail(std::move(a), db, code(), error);
    if (*mode != "wal") log::warnf("{}: the file system refuses write-ahead logging; using {} journaling", location, *mode);
    if (!exec(db, "PRAGMA synchronous=FULL", error)) return fail(std::move(a), db, code(), error);
  }
  if (!exec(db, kCreateTable, error)) return fail(std::move(a), db, code(), error);

  Statement all(db, kSelectAll);
  if (!all) return fail(std::move(a), db, code(), sqlite3_errmsg(db));
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    if (auto v = decodeRow(all.get(), 0)) {
      a.values.insert_or_assign(columnText(all.get(), 2), std::move(*v));
    } else {
      ++a.skipped;
    }
  }
  if (rc != SQLITE_DONE) return fail(std::move(a), db, rc, sqlite3_errmsg(db));
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  a.db = db;
  return a;
}

}  // namespace

struct PrefStore::Statements {
  Statement upsert, deleteKey, deleteAll, selectKey;
};

PrefStore::PrefStore(sqlite3* db, bool persistent, std::string label)
    : db_(db), persistent_(persistent), label_(std::move(label)), stmts_(std::make_unique<Statements>()) {
  stmts_->upsert = Statement(db_, kUpsert, true);
  stmts_->deleteKey = Statement(db_, kDeleteKey, true);
  stmts_->deleteAll = Statement(db_, kDeleteAll, true);
  stmts_->selectKey = Statement(db_, kSelectKey, true);
}

PrefStore::~PrefStore() {
  stmts_.reset();
  sqlite3_close_v2(db_);
}

std::unique_ptr<PrefStore> PrefStore::inMemory() {
  Attempt a = openDatabase(":memory:", false);
  // Without SQLite at all (out of memory) the mirror alone still serves the session.
  if (!a.db) log::errorf("Cannot start an in-memory preference store ({}); using a plain map", a.reason);
  return std::unique_ptr<PrefStore>(new PrefStore(a.db, false, ":memory:"));
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& dataDir) {
  const fs::path file = dataDir / kFileName;
  constexpr const char* kInMemory = "preferences are kept in memory this session";
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    log::errorf("Cannot make the data folder {} ({}); {}", dataDir.string(), ec.message(), kInMemory);
    return inMemory();
  }

  auto adopt = [&](Attempt& a) {
    auto store = std::unique_ptr<PrefStore>(new PrefStore(a.db, true, file.string()));
    store->values_ = std::move(a.values);
    if (a.skipped > 0) {
      log::warnf("{}: ignoring {} preferences this version cannot read (left on disk as they are)", file.string(), a.skipped);
    }
    return store;
  };

  Attempt first = openDatabase(file.string(), true);
  if (first.db) return adopt(first);
  if (!fs::exists(fs::symlink_status(file, ec)) || !first.replaceable) {
    log::errorf("Cannot open the preference store {} ({}); {}", file.string(), first.reason, kInMemory);
    return inMemory();
  }

  std::string moveError;
  auto aside = moveAside(file, moveError, kCompanions);
  if (!aside) {
    log::errorf("Preference store {} is unusable ({}) and cannot be moved aside ({}); {}", file.string(), first.reason,
                moveError, kInMemory);
    return inMemory();
  }
  Attempt fresh = openDatabase(file.string(), true);
  if (!fresh.db) {
    log::errorf("Preference store {} was unusable ({}); kept it as {} but cannot start a fresh one ({}); {}",
                file.string(), first.reason, aside->filename().string(), fresh.reason, kInMemory);
    return inMemory();
  }
  log::errorf("Preference store {} was unusable ({}); kept it as {} and started a fresh one", file.string(),
              first.reason, aside->filename().string());
  return adopt(fresh);
}

void PrefStore::reloadAll() {
  Statement all(db_, kSelectAll);
  if (!all) return;
  Values fresh;
  int rc;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    if (auto v = decodeRow(all.get(), 0)) fresh.insert_or_assign(columnText(all.get(), 2), std::move(*v));
  }
  if (rc == SQLITE_DONE) values_ = std::move(fresh);
}

// After a failed write the mirror is re-read from the database, since an I/O error can
// leave it unclear whether the change landed.
bool PrefStore::store(std::string_view key, const PrefValue& value) {
  if (!db_) {
    values_.insert_or_assign(std::string(key), value);
    return true;
  }
  const std::string error = runChange(db_, stmts_->upsert.get(), [&](sqlite3_stmt* s) {
    bindText(s, 1, key);
    bindText(s, 2, kindName(value));
    switch (value.index()) {
      case 0: sqlite3_bind_int(s, 3, std::get<int>(value)); break;
      case 1: sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(value))); break;
      default: bindText(s, 3, std::get<std::string>(value)); break;
    }
  });
  if (error.empty()) {
    values_.insert_or_assign(std::string(key), value);
    return true;
  }
  log::errorf("Cannot save preference {:?} in {}: {}", key, label_, error);
  reload(key);
  return false;
}

void PrefStore::reload(std::string_view key) {
  sqlite3_stmt* q = stmts_->selectKey.get();
  if (!q) return;
  Reset reset{q};
  bindText(q, 1, key);
  const int rc = sqlite3_step(q);
  std::optional<PrefValue> v = rc == SQLITE_ROW ? decodeRow(q, 0) : std::nullopt;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return;  // unreadable too: keep the last known value
  if (v) {
    values_.insert_or_assign(std::string(key), std::move(*v));
  } else if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
  }
}

int PrefStore::getInt(std::string_view key, int def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : def;
}

float PrefStore::getFloat(std::string_view key, float def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end() && std::holds_alternative<std::string>(it->second)) return std::get<std::string>(it->second);
  return std::string(def);
}

void PrefStore::setInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  store(key, PrefValue(value));
}

void PrefStore::setFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  if (std::isnan(value)) {
    log::errorf("Cannot save preference {:?} in {}: NaN is not a storable number", key, label_);
    return;
  }
  store(key, PrefValue(value));
}

void PrefStore::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  store(key, PrefValue(std::string(value)));
}

bool PrefStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

std::optional<PrefValue> PrefStore::raw(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void PrefStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (db_) {
    const std::string error = runChange(db_, stmts_->deleteKey.get(), [&](sqlite3_stmt* s) { bindText(s, 1, key); });
    if (!error.empty()) {
      log::errorf("Cannot delete preference {:?} in {}: {}", key, label_, error);
      reload(key);
      return;
    }
  }
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void PrefStore::deleteAll() {
  std::lock_guard lock(mutex_);
  if (db_) {
    const std::string error = runChange(db_, stmts_->deleteAll.get(), [](sqlite3_stmt*) {});
    if (!error.empty()) {
      log::errorf("Cannot delete the preferences in {}: {}", label_, error);
      reloadAll();
      return;
    }
  }
  values_.clear();
}

void PrefStore::save() {
  std::lock_guard lock(mutex_);
  if (!db_ || !persistent_) return;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) log::errorf("Cannot checkpoint {}: {}", label_, sqlite3_errmsg(db_));
}

// ---- PlayerPrefs ----

namespace {

std::atomic<PrefStore*> g_store{nullptr};

void lost(std::string_view what, std::string_view key) {
  log::errorf("PlayerPrefs used before a store was installed: {} {:?} is lost", what, key);
}

}  // namespace

void PlayerPrefs::install(PrefStore* store) { g_store.store(store); }
PrefStore* PlayerPrefs::installed() { return g_store.load(); }

int PlayerPrefs::GetInt(std::string_view key, int def) {
  PrefStore* s = installed();
  return s ? s->getInt(key, def) : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
  PrefStore* s = installed();
  return s ? s->getFloat(key, def) : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  PrefStore* s = installed();
  return s ? s->getString(key, def) : std::string(def);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (PrefStore* s = installed()) return s->setInt(key, value);
  lost("SetInt", key);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (PrefStore* s = installed()) return s->setFloat(key, value);
  lost("SetFloat", key);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (PrefStore* s = installed()) return s->setString(key, value);
  lost("SetString", key);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  PrefStore* s = installed();
  return s && s->hasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  if (PrefStore* s = installed()) return s->deleteKey(key);
  lost("DeleteKey", key);
}

void PlayerPrefs::DeleteAll() {
  if (PrefStore* s = installed()) return s->deleteAll();
  log::error("PlayerPrefs used before a store was installed: DeleteAll is lost");
}

void PlayerPrefs::Save() {
  if (PrefStore* s = installed()) return s->save();
  log::error("PlayerPrefs used before a store was installed: Save is lost");
}

}  // namespace mb
