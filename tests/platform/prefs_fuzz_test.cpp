// Random rows and damaged bytes in prefs.db: every open ends in a store that takes and keeps
// changes, and every key reads as the value the row holds when this store could have written
// that row, else as the default. The generator is seeded; a failing case names its round.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 7051;

// One row as SQLite holds it: the kind's text and a value of any SQLite type.
struct Row {
  std::string key;
  std::string kind;
  int type = SQLITE_INTEGER;  // of the value column
  sqlite3_int64 i = 0;
  double d = 0;
  std::string bytes;  // text or blob
};

// What the store should read for a row: the documented decoding of (kind, value).
std::optional<PrefValue> expected(const Row& r) {
  if (r.kind == "int" && r.type == SQLITE_INTEGER && r.i >= INT_MIN && r.i <= INT_MAX) return PrefValue(static_cast<int>(r.i));
  if (r.kind == "float" && r.type == SQLITE_FLOAT && (std::isinf(r.d) || std::fabs(r.d) <= FLT_MAX))
    return PrefValue(static_cast<float>(r.d));
  if (r.kind == "string" && r.type == SQLITE_TEXT) return PrefValue(r.bytes);
  return std::nullopt;
}

class RowMaker {
 public:
  explicit RowMaker(uint32_t seed) : rng_(seed) {}

  Row next(int index) {
    Row r;
    // Unique keys, some plain, some odd: empty after the prefix, non-ASCII, long, with NULs.
    static const std::vector<std::string> odd = {"", " ", "玩家", std::string("a\0b", 3), std::string(2000, 'k'), "'; DROP TABLE prefs; --"};
    r.key = "k" + std::to_string(index) + (pick(3) == 0 ? odd[static_cast<size_t>(pick(static_cast<int>(odd.size())))] : "");
    static const std::vector<std::string> kinds = {"int", "float", "string", "int", "float", "string", "INT", "Float", "", "str", "int ", "blob", std::string("int\0", 4)};
    r.kind = kinds[static_cast<size_t>(pick(static_cast<int>(kinds.size())))];
    static const std::vector<sqlite3_int64> ints = {0, 1, -1, INT_MAX, INT_MIN, sqlite3_int64(INT_MAX) + 1, sqlite3_int64(INT_MIN) - 1, LLONG_MAX, LLONG_MIN, 42, -7};
    static const std::vector<double> reals = {0.0, -0.0, 1.5, -2.25, FLT_MAX, -FLT_MAX, double(FLT_MAX) * 1.0000001, DBL_MAX, -DBL_MAX, FLT_MIN, 1e-320, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 3.0, 1e38};
    switch (pick(4)) {
      case 0:
        r.type = SQLITE_INTEGER;
        r.i = pick(2) ? ints[static_cast<size_t>(pick(static_cast<int>(ints.size())))] : std::uniform_int_distribution<sqlite3_int64>(LLONG_MIN, LLONG_MAX)(rng_);
        break;
      case 1:
        r.type = SQLITE_FLOAT;
        r.d = pick(2) ? reals[static_cast<size_t>(pick(static_cast<int>(reals.size())))] : std::uniform_real_distribution<double>(-1e40, 1e40)(rng_);
        break;
      case 2:
        r.type = SQLITE_TEXT;
        r.bytes = randomBytes(false);
        break;
      default:
        r.type = SQLITE_BLOB;
        r.bytes = randomBytes(true);
        break;
    }
    return r;
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::mt19937& rng() { return rng_; }

 private:
  // Text is valid UTF-8 here only by chance; SQLite keeps the bytes as they are either way.
  std::string randomBytes(bool anyByte) {
    std::string s;
    for (int n = pick(3) == 0 ? pick(5000) : pick(12); n > 0; --n)
      s += static_cast<char>(anyByte || pick(4) == 0 ? pick(256) : 'a' + pick(26));
    if (!anyByte && pick(4) == 0) s += "12";
    return s;
  }

  std::mt19937 rng_;
};

// Writes the rows into prefs.db with SQLite itself, in the store's table.
void writeRows(const fs::path& file, const std::vector<Row>& rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &s, nullptr), SQLITE_OK);
  for (const Row& r : rows) {
    sqlite3_bind_text(s, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, r.kind.data(), static_cast<int>(r.kind.size()), SQLITE_STATIC);
    switch (r.type) {
      case SQLITE_INTEGER: sqlite3_bind_int64(s, 3, r.i); break;
      case SQLITE_FLOAT: sqlite3_bind_double(s, 3, r.d); break;
      case SQLITE_TEXT: sqlite3_bind_text(s, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_STATIC); break;
      default: sqlite3_bind_blob(s, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_STATIC); break;
    }
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// The key reads as `want` through its own getter and as the default through the others.
void expectReads(const PrefStore& store, const std::string& key, const std::optional<PrefValue>& want) {
  EXPECT_EQ(store.raw(key), want);
  EXPECT_EQ(store.hasKey(key), want.has_value());
  const int i = want && std::holds_alternative<int>(*want) ? std::get<int>(*want) : -12345;
  EXPECT_EQ(store.getInt(key, -12345), i);
  const float f = want && std::holds_alternative<float>(*want) ? std::get<float>(*want) : -0.5f;
  EXPECT_EQ(store.getFloat(key, -0.5f), f);
  const std::string t = want && std::holds_alternative<std::string>(*want) ? std::get<std::string>(*want) : "def";
  EXPECT_EQ(store.getString(key, "def"), t);
}

// The store takes a change and the file still has it when opened again.
void expectUsable(const fs::path& dir, int round) {
  {
    auto store = PrefStore::open(dir);
    EXPECT_TRUE(store->persistent());
    store->setInt("probe", round);
    store->setString("probe_text", "after " + std::to_string(round));
    EXPECT_EQ(store->getInt("probe"), round);
  }
  auto again = PrefStore::open(dir);
  EXPECT_TRUE(again->persistent());
  EXPECT_EQ(again->getInt("probe", -1), round);
  EXPECT_EQ(again->getString("probe_text"), "after " + std::to_string(round));
}

TEST(PrefsFuzzTest, RandomRowsReadAsTheirValueOrTheDefault) {
  RowMaker maker(kSeed);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempDir dir("mb-prefs-fuzz");
    std::vector<Row> rows;
    for (int n = maker.pick(30); n >= 0; --n) rows.push_back(maker.next(static_cast<int>(rows.size())));
    writeRows(dir / PrefStore::kFileName, rows);
    {
      auto store = PrefStore::open(dir.path());
      EXPECT_TRUE(store->persistent());
      for (const Row& r : rows) {
        SCOPED_TRACE("kind '" + r.kind + "', SQLite type " + std::to_string(r.type));
        expectReads(*store, r.key, expected(r));
      }
      EXPECT_FALSE(store->hasKey("absent"));
    }
    // The rows it could not read are still on disk, as they were.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PrefStore::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), static_cast<int>(rows.size()));
    sqlite3_finalize(s);
    sqlite3_close(db);
    expectUsable(dir.path(), round);
    if (HasFailure()) break;
  }
}

// A file of values as the store writes them, and what it holds.
struct Saved {
  std::vector<std::pair<std::string, PrefValue>> values;
};

Saved writeStore(const fs::path& dir, RowMaker& maker) {
  Saved saved;
  auto store = PrefStore::open(dir);
  for (int n = 0; n < 60; ++n) {
    const std::string key = "v" + std::to_string(n);
    switch (maker.pick(3)) {
      case 0: saved.values.emplace_back(key, PrefValue(static_cast<int>(maker.rng()()))); break;
      case 1: saved.values.emplace_back(key, PrefValue(static_cast<float>(maker.pick(100000)) / 7.f)); break;
      default: saved.values.emplace_back(key, PrefValue(std::string(static_cast<size_t>(maker.pick(400)), static_cast<char>('a' + maker.pick(26))))); break;
    }
    const PrefValue& v = saved.values.back().second;
    if (const int* i = std::get_if<int>(&v)) store->setInt(key, *i);
    if (const float* f = std::get_if<float>(&v)) store->setFloat(key, *f);
    if (const std::string* t = std::get_if<std::string>(&v)) store->setString(key, *t);
  }
  // Half the time the last changes are still only in the write-ahead log.
  if (maker.pick(2)) store->save();
  return saved;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Damages prefs.db (or its log) the way a failing disk or a stray program might.
std::string damage(const fs::path& dir, RowMaker& maker) {
  const fs::path file = dir / PrefStore::kFileName;
  const fs::path wal = file.string() + "-wal";
  const bool onLog = fs::exists(wal) && fs::file_size(wal) > 0 && maker.pick(3) == 0;
  const fs::path target = onLog ? wal : file;
  std::string bytes = readFile(target);
  const std::string where = onLog ? "the log" : "the file";
  auto at = [&](size_t limit) { return static_cast<size_t>(maker.pick(static_cast<int>(std::max<size_t>(1, std::min(bytes.size(), limit))))); };
  switch (maker.pick(6)) {
    case 0: {
      for (int n = 1 + maker.pick(8); n > 0 && !bytes.empty(); --n) bytes[at(bytes.size())] = static_cast<char>(maker.pick(256));
      writeFile(target, bytes);
      return "bytes of " + where + " changed";
    }
    case 1:
      for (int n = 1 + maker.pick(4); n > 0 && !bytes.empty(); --n) bytes[at(100)] = static_cast<char>(maker.pick(256));
      writeFile(target, bytes);
      return "header bytes of " + where + " changed";
    case 2:
      bytes.resize(at(bytes.size()));
      writeFile(target, bytes);
      return where + " cut short";
    case 3: {
      std::string junk;
      for (int n = maker.pick(9000); n > 0; --n) junk += static_cast<char>(maker.pick(256));
      writeFile(target, junk);
      return where + " replaced by random bytes";
    }
    case 4: {
      const size_t page = 4096, pages = std::max<size_t>(1, bytes.size() / page);
      const size_t p = static_cast<size_t>(maker.pick(static_cast<int>(pages)));
      for (size_t k = p * page; k < std::min(bytes.size(), (p + 1) * page); ++k) bytes[k] = 0;
      writeFile(target, bytes);
      return "a page of " + where + " zeroed";
    }
    default:
      for (int n = maker.pick(5000); n > 0; --n) bytes += static_cast<char>(maker.pick(256));
      writeFile(target, bytes);
      return "random bytes after " + where;
  }
}

TEST(PrefsFuzzTest, DamagedBytesEndInAUsableStore) {
  RowMaker maker(kSeed + 1);
  int kept = 0, movedAside = 0;
  for (int round = 0; round < 40; ++round) {
    test::TempDir dir("mb-prefs-damage");
    const Saved saved = writeStore(dir.path(), maker);
    const std::string what = damage(dir.path(), maker);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + what);
    {
      auto store = PrefStore::open(dir.path());
      EXPECT_TRUE(store->persistent()) << "a damaged file is replaced by a fresh one, never by memory";
      // SQLite keeps no checksums: changed bytes inside a row can read as another value, or give
      // a key another row's value. Other damage leaves each key its stored kind or none.
      for (const auto& [key, value] : saved.values) {
        const auto read = store->raw(key);
        if (read && what.rfind("bytes of", 0) != 0) {
          EXPECT_EQ(read->index(), value.index()) << key << " changed kind";
        }
      }
    }
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      aside |= entry.path().filename().string().rfind("prefs.db.bad-", 0) == 0;
    ++(aside ? movedAside : kept);
    expectUsable(dir.path(), round);
    if (HasFailure()) break;
  }
  // Both ways out were taken: damage found and set aside, and damage SQLite reads past.
  EXPECT_GT(movedAside, 0);
  EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace mb
