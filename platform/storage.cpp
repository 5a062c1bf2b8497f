#include "platform/storage.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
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
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "string";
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

// What a change came to: SQLite's extended result code, and its message on failure.
struct Outcome {
  int code = SQLITE_OK;
  std::string error;
  bool ok() const { return code == SQLITE_OK; }
};

Outcome failure(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db);
  return {code == SQLITE_OK ? SQLITE_ERROR : code, sqlite3_errmsg(db)};
}

// Steps a change once.
template <class Bind>
Outcome runChange(sqlite3* db, sqlite3_stmt* s, Bind bind) {
  if (!s) return failure(db);
  Reset reset{s};
  bind(s);
  if (sqlite3_step(s) == SQLITE_DONE) return {};
  return failure(db);
}

// The file cannot take writes just now (full disk, read-only file or folder, I/O error) but
// nothing says it is damaged: it is kept as it is and the session plays on in memory.
bool writeFault(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

// Damage that only a fresh file mends: not a database, a failed integrity check, a schema
// SQLite cannot read or a table that is not ours (SQLITE_MISMATCH, from the shape check).
bool damage(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:
      return true;
    default:
      return false;
  }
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
    if (columnText(st.get(), 1) != want.name ||
        sqlite3_stricmp(columnText(st.get(), 2).c_str(), want.type) != 0 ||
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

// How a file is opened: for reading and writing; for reading only (a read-only file, a full
// disk); or as immutable, for a read-only folder where SQLite cannot make the files its
// write-ahead log needs, so only the main file is read.
enum class Access { ReadWrite, ReadOnly, Immutable };

// What came of trying one file (or ":memory:") as the store.
struct Attempt {
  sqlite3* db = nullptr;
  Values values;
  int skipped = 0;        // rows of a kind this store does not write
  std::string reason;     // why it cannot be used
  int code = SQLITE_OK;   // SQLite's result code for the failure
  bool damaged = false;   // only a damaged file is ever replaced; any other failure leaves it be
  bool readOnly = false;  // opened, but it cannot take writes
};

Attempt fail(Attempt a, sqlite3* db, int rc, std::string reason) {
  a.code = rc;
  a.damaged = damage(rc);
  a.reason = std::move(reason);
  sqlite3_close_v2(db);
  return a;
}

// "file:" URI for `path` with `query`; every byte but the plainest is percent-encoded.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || (c != 0 && std::strchr("/._-~", c))) {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri + "?" + query;
}

// integrity_check lists one problem per line: keep the first real one so the log stays one line.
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
  // File format write and read versions: 1 (rollback journal) or 2 (write-ahead log). SQLite
  // would open anything else read-only or not at all, and the store would never save again.
  if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2) return "its header is damaged";
  if (size < page) return "file is truncated";
  return {};
}

Attempt openDatabase(const std::string& location, bool onDisk, Access access = Access::ReadWrite) {
  Attempt a;
  if (onDisk) {
    if (std::string problem = headerProblem(location); !problem.empty()) {
      a.reason = std::move(problem);
      a.code = SQLITE_NOTADB;
      a.damaged = true;
      return a;
    }
  }
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (access == Access::ReadWrite) {
    rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    const std::string uri = fileUri(location, access == Access::ReadOnly ? "mode=ro" : "immutable=1");
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  if (rc != SQLITE_OK) return fail(std::move(a), db, rc, db ? sqlite3_errmsg(db) : "out of memory");
  // Until the file has passed the checks below, closing must not checkpoint the log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);  // ms; rides over a checkpoint by another program
  // SQLite falls back to reading a file it may not write; such a store is read, never changed.
  a.readOnly = access != Access::ReadWrite || (onDisk && sqlite3_db_readonly(db, "main") == 1);

  std::string error;
  auto code = [&] { return sqlite3_extended_errcode(db); };
  if (onDisk) {
    // The full check, not quick_check: only it compares the rows with the key index, and a
    // row out of step with it would have reads and writes by key find the wrong row. The store
    // is a few hundred rows, so the whole check costs little at start.
    auto check = queryText(db, "PRAGMA integrity_check", error);
    if (!check) return fail(std::move(a), db, code(), error);
    if (*check != "ok")
      return fail(std::move(a), db, SQLITE_CORRUPT, "integrity check failed: " + summarise(*check));
  }
  auto problem = shapeProblem(db, error);
  if (!problem) return fail(std::move(a), db, code(), error);
  if (!problem->empty()) return fail(std::move(a), db, SQLITE_MISMATCH, *problem);

  if (a.readOnly) {
    // Nothing is written: a file without the table simply holds no preferences yet.
    auto table = queryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", error);
    if (!table) return fail(std::move(a), db, code(), error);
    if (table->empty()) {
      a.db = db;
      return a;
    }
  } else if (onDisk) {
    auto mode = queryText(db, "PRAGMA journal_mode=WAL", error);
    if (!mode) return fail(std::move(a), db, code(), error);
    if (*mode != "wal")
      log::warnf("{}: the file system refuses write-ahead logging; using {} journaling", location, *mode);
    // With the log a commit returns without waiting for the disk and a checkpoint syncs (see
    // storage.h). A rollback journal is only safe from a power cut with a sync per commit.
    const char* sync = *mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    if (!exec(db, sync, error)) return fail(std::move(a), db, code(), error);
  }
  if (!a.readOnly && !exec(db, kCreateTable, error)) return fail(std::move(a), db, code(), error);

  Statement all(db, kSelectAll);
  if (!all) return fail(std::move(a), db, code(), sqlite3_errmsg(db));
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    if (auto v = decodeRow(all.get(), 0)) {
      a.values.insert_or_assign(columnText(all.get(), 2), std::move(*v));
    } else {
      ++a.skipped;
    }
  }
  if (rc != SQLITE_DONE) return fail(std::move(a), db, code(), sqlite3_errmsg(db));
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
      log::warnf("{}: ignoring {} preferences this version cannot read (left on disk as they are)",
                 file.string(), a.skipped);
    }
    return store;
  };
  // The file's values, with every change of the session in memory only; the file is not touched.
  auto adoptReadOnly = [&](Attempt& a, const std::string& why, Access access) {
    sqlite3_close_v2(a.db);
    a.db = nullptr;
    std::error_code walError;
    const bool unreadLog =
        access == Access::Immutable && fs::file_size(file.string() + "-wal", walError) > 0 && !walError;
    log::warnf(
        "Preference store {} cannot be written ({}); playing on with the {} preferences it holds{}, and "
        "this session's changes are kept in memory only",
        file.string(), why, a.values.size(), unreadLog ? " (its write-ahead log cannot be read)" : "");
    auto store = std::unique_ptr<PrefStore>(new PrefStore(nullptr, false, file.string()));
    store->values_ = std::move(a.values);
    return store;
  };

  Attempt first = openDatabase(file.string(), true);
  // SQLite says only "unable to open database file" when it cannot make its files in a
  // read-only folder, nor "disk I/O error" for a full disk; name the cause instead.
  if ((first.code & 0xff) == SQLITE_CANTOPEN && ::access(dataDir.c_str(), W_OK) != 0) {
    first.reason = fmt::format("its folder cannot be written: {}", std::strerror(errno));
  } else if (writeFault(first.code) && fs::space(dataDir, ec).available == 0 && !ec) {
    first.reason = fmt::format("the disk is full: {}", first.reason);
  }
  if (first.db && !first.readOnly) return adopt(first);
  if (first.db) return adoptReadOnly(first, "it is read-only", Access::ReadWrite);
  if (!fs::exists(fs::symlink_status(file, ec))) {
    log::warnf("Cannot make the preference store {} ({}); {}", file.string(), first.reason, kInMemory);
    return inMemory();
  }
  if (!first.damaged) {
    // A sound file that cannot be written now (read-only, full disk): read what it holds.
    // Locked by another program, it cannot be read either; it is left to that program.
    Attempt readable;
    Access access = Access::ReadOnly;
    if (writeFault(first.code)) {
      readable = openDatabase(file.string(), true, access);
      if (!readable.db && !readable.damaged && writeFault(readable.code)) {
        access = Access::Immutable;
        readable = openDatabase(file.string(), true, access);
      }
    }
    if (readable.db) return adoptReadOnly(readable, first.reason, access);
    if (!readable.damaged) {
      log::errorf("Cannot open the preference store {} ({}); {}; the file is left as it is", file.string(),
                  first.reason, kInMemory);
      return inMemory();
    }
    first = std::move(readable);
  }

  std::string moveError;
  auto aside = moveAside(file, moveError, kCompanions);
  if (!aside) {
    log::errorf("Preference store {} is unusable ({}) and cannot be moved aside ({}); {}", file.string(),
                first.reason, moveError, kInMemory);
    return inMemory();
  }
  Attempt fresh = openDatabase(file.string(), true);
  if (!fresh.db || fresh.readOnly) {
    if (fresh.db) sqlite3_close_v2(fresh.db);
    log::errorf("Preference store {} was unusable ({}); kept it as {} but cannot start a fresh one ({}); {}",
                file.string(), first.reason, aside->filename().string(),
                fresh.db ? "it is read-only" : fresh.reason, kInMemory);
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
  // A batch that is to be dropped takes no more changes to the file; its reads still see them.
  if (!db_ || batchDropped_) {
    values_.insert_or_assign(std::string(key), value);
    return true;
  }
  const Outcome out = runChange(db_, stmts_->upsert.get(), [&](sqlite3_stmt* s) {
    bindText(s, 1, key);
    bindText(s, 2, kindName(value));
    switch (value.index()) {
      case 0:
        sqlite3_bind_int(s, 3, std::get<int>(value));
        break;
      case 1:
        sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(value)));
        break;
      default:
        bindText(s, 3, std::get<std::string>(value));
        break;
    }
  });
  if (out.ok() || !refused(out.code, fmt::format("save preference {:?}", key), out.error)) {
    values_.insert_or_assign(std::string(key), value);
    if (out.ok()) committed(key);
    return true;
  }
  reload(key);
  return false;
}

bool PrefStore::refused(int code, std::string_view what, std::string_view error) {
  if (writeFault(code)) {
    detach(error);
    return false;
  }
  log::errorf("Cannot {} in {}: {}", what, label_, error);
  if (batchDepth_ > 0 && !batchDropped_) {
    batchDropped_ = true;
    dropReason_ = "one of its changes was refused";
  }
  return true;
}

void PrefStore::detach(std::string_view why) {
  log::warnf(
      "Preference store {} stopped taking changes ({}); this session's changes are kept in memory only "
      "and the file keeps what it last saved",
      label_, why);
  // The file keeps its last committed state: an open batch is rolled back, and closing
  // must not write the log into a file that is failing.
  if (transactionOpen_ && !sqlite3_get_autocommit(db_))
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  transactionOpen_ = false;
  stmts_ = std::make_unique<Statements>();
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
  persistent_ = false;
}

void PrefStore::committed(std::string_view key) {
  if (transactionOpen_) {
    if (std::find(batchKeys_.begin(), batchKeys_.end(), key) == batchKeys_.end())
      batchKeys_.emplace_back(key);
  } else if (commitObserver_) {
    commitObserver_({std::string(key)});
  }
}

void PrefStore::reload(std::string_view key) {
  if (!db_) return;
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

bool PrefStore::persistent() const {
  std::lock_guard lock(mutex_);
  return persistent_;
}

void PrefStore::onCommit(CommitObserver observer) {
  std::lock_guard lock(mutex_);
  commitObserver_ = std::move(observer);
}

// ---- batches ----

void PrefStore::beginBatch() {
  mutex_.lock();  // released by the matching endBatch
  if (batchDepth_++ > 0) return;
  beforeBatch_ = values_;
  batchKeys_.clear();
  batchDropped_ = false;
  dropReason_ = nullptr;
  if (!db_) return;
  std::string error;
  // IMMEDIATE takes the write lock now, so no change of the batch can meet a busy file.
  if (exec(db_, "BEGIN IMMEDIATE", error)) {
    transactionOpen_ = true;
    return;
  }
  const int code = sqlite3_extended_errcode(db_);
  if (writeFault(code)) {
    detach(error);
  } else {
    log::errorf("Cannot start a batch of preference changes in {}: {}; they are saved one by one", label_,
                error);
  }
}

void PrefStore::endBatch(bool keep, const char* why) {
  if (!keep && !batchDropped_) {
    batchDropped_ = true;
    dropReason_ = why;
  }
  if (--batchDepth_ > 0) {
    mutex_.unlock();
    return;
  }
  auto rollback = [this] {
    if (db_ && transactionOpen_ && !sqlite3_get_autocommit(db_)) {
      std::string error;
      if (!exec(db_, "ROLLBACK", error))
        log::errorf("Cannot roll back a batch of preference changes in {}: {}", label_, error);
    }
    transactionOpen_ = false;
  };
  if (batchDropped_) {
    rollback();
    values_ = std::move(beforeBatch_);
    if (dropReason_)
      log::warnf("A batch of preference changes in {} was dropped whole ({})", label_, dropReason_);
  } else if (db_ && transactionOpen_) {
    std::string error;
    if (exec(db_, "COMMIT", error)) {
      transactionOpen_ = false;
      if (commitObserver_ && !batchKeys_.empty()) commitObserver_(batchKeys_);
    } else {
      const int code = sqlite3_extended_errcode(db_);
      rollback();
      if (writeFault(code)) {
        detach(error);  // the changes stay in memory with the rest of the session's
      } else {
        log::errorf("Cannot save a batch of preference changes in {}: {}; none of them is kept", label_,
                    error);
        values_ = std::move(beforeBatch_);
      }
    }
  }
  transactionOpen_ = false;
  batchDropped_ = false;
  dropReason_ = nullptr;
  beforeBatch_.clear();
  batchKeys_.clear();
  mutex_.unlock();
}

PrefsBatch::PrefsBatch(PrefStore& store) : store_(&store), exceptions_(std::uncaught_exceptions()) {
  store_->beginBatch();
}

PrefsBatch::PrefsBatch() : store_(PlayerPrefs::installed()), exceptions_(std::uncaught_exceptions()) {
  if (store_) store_->beginBatch();
}

PrefsBatch::~PrefsBatch() {
  if (!store_) return;
  const bool unwinding = std::uncaught_exceptions() > exceptions_;
  store_->endBatch(!unwinding && !abandoned_, unwinding ? "left by an exception" : nullptr);
}

void PrefsBatch::abandon() {
  if (!store_ || abandoned_) return;
  abandoned_ = true;
  std::lock_guard lock(store_->mutex_);
  store_->batchDropped_ = true;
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
  if (it != values_.end() && std::holds_alternative<std::string>(it->second))
    return std::get<std::string>(it->second);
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
  if (db_ && !batchDropped_) {
    const Outcome out =
        runChange(db_, stmts_->deleteKey.get(), [&](sqlite3_stmt* s) { bindText(s, 1, key); });
    if (out.ok()) {
      committed(key);
    } else if (refused(out.code, fmt::format("delete preference {:?}", key), out.error)) {
      reload(key);
      return;
    }
  }
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void PrefStore::deleteAll() {
  std::lock_guard lock(mutex_);
  if (db_ && !batchDropped_) {
    const Outcome out = runChange(db_, stmts_->deleteAll.get(), [](sqlite3_stmt*) {});
    if (out.ok()) {
      committed("*");
    } else if (refused(out.code, "delete the preferences", out.error)) {
      reloadAll();
      return;
    }
  }
  values_.clear();
}

void PrefStore::save() {
  std::lock_guard lock(mutex_);
  // Inside a batch the log is folded in by a later save; the batch's commit is what counts.
  if (!db_ || !persistent_ || transactionOpen_) return;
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
