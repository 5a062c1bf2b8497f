/*
 * Tests the preference store through its own getters and through the bytes and rows it leaves on
 * disk. Most tests write through one PrefStore, close it and open the folder again, so a value
 * must survive in the file and not just in memory. Db is a separate SQLite connection used to look
 * at the file, set up damage or hold a lock. Damaged files must be moved aside for a fresh store,
 * while a locked or unreachable one leads to a store in memory. The last tests go through
 * PlayerPrefs, the static front to whichever store is installed.
 */
#include "platform/storage.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <random>
#include <set>
#include <vector>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// A second, independent connection: what is really in the file.
class Db {
 public:
  // Failures here and below are recorded without stopping the test, because a constructor or a
  // function that returns a value cannot use the ASSERT macros.
  explicit Db(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
  }
  ~Db() { sqlite3_close_v2(db_); }
  void exec(const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) ADD_FAILURE() << sql << ": " << msg;
    // SQLite allocates the message, so its own free has to release it; a null message is fine.
    sqlite3_free(msg);
  }
  // Reads each column as text, whatever its stored type: an integer 3 comes back as "3" and SQL
  // NULL as the word "NULL".
  Rows rows(const std::string& sql) {
    Rows out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      auto& row = out.emplace_back();
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        // The text is fetched before its length, since asking for text may convert the value and
        // change its size. The explicit length keeps bytes after an embedded NUL, and the copy is
        // needed because the next step invalidates the pointer.
        row.emplace_back(t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, c))) : "NULL");
      }
    }
    // Runs on the way out of the loop in both cases, at the end of the rows or on an error; an
    // open statement could keep a read lock on the file.
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sorting puts "x.bad-1" ahead of "x.bad-1-wal", because a name sorts before longer names that
// begin with it. The damage tests rely on this to find the database at index 0.
std::vector<fs::path> filesContaining(const fs::path& dir, std::string_view needle) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(needle) != std::string::npos) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Exact comparison, telling -0.f from 0.f.
bool sameFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

class PrefStoreTest : public ::testing::Test {
 protected:
  // Each call opens another store on the same folder. Used as a temporary, as in
  // open()->setInt(...), it closes again at the end of the statement.
  std::unique_ptr<PrefStore> open() { return PrefStore::open(dir.path()); }
  fs::path file() const { return dir / PrefStore::kFileName; }
  test::TempDir dir;
};

// ---- values ----

struct KindCase {
  const char* name;
  std::function<void(PrefStore&)> write;  // to the key "k"
  std::optional<PrefValue> want;          // what "k" holds afterwards
};

// Covers the limits of each kind, values that look like another kind (3.f, "12"), and overwrites
// where the last write decides both kind and value. The string with a NUL is 7 bytes long: a, NUL,
// b, a space and three for the snowman.
const std::vector<KindCase>& kindCases() {
  static const std::vector<KindCase> cases = {
      {"absent", [](PrefStore&) {}, std::nullopt},
      {"int", [](PrefStore& s) { s.setInt("k", 42); }, 42},
      {"int zero", [](PrefStore& s) { s.setInt("k", 0); }, 0},
      {"int min", [](PrefStore& s) { s.setInt("k", INT_MIN); }, INT_MIN},
      {"int max", [](PrefStore& s) { s.setInt("k", INT_MAX); }, INT_MAX},
      {"float", [](PrefStore& s) { s.setFloat("k", 0.1f); }, 0.1f},
      {"float negative zero", [](PrefStore& s) { s.setFloat("k", -0.f); }, -0.f},
      {"float max", [](PrefStore& s) { s.setFloat("k", FLT_MAX); }, FLT_MAX},
      {"float tiniest", [](PrefStore& s) { s.setFloat("k", std::numeric_limits<float>::denorm_min()); },
       std::numeric_limits<float>::denorm_min()},
      {"float infinity", [](PrefStore& s) { s.setFloat("k", -INFINITY); }, -INFINITY},
      {"float that looks whole", [](PrefStore& s) { s.setFloat("k", 3.f); }, 3.f},
      {"string", [](PrefStore& s) { s.setString("k", "Knight"); }, std::string("Knight")},
      {"empty string", [](PrefStore& s) { s.setString("k", ""); }, std::string()},
      {"string with NUL and UTF-8", [](PrefStore& s) { s.setString("k", std::string_view("a\0b ☃", 7)); },
       std::string("a\0b ☃", 7)},
      {"string that looks numeric", [](PrefStore& s) { s.setString("k", "12"); }, std::string("12")},
      {"int then string", [](PrefStore& s) { s.setInt("k", 5); s.setString("k", "five"); }, std::string("five")},
      {"string then float", [](PrefStore& s) { s.setString("k", "x"); s.setFloat("k", 2.5f); }, 2.5f},
      {"float then int", [](PrefStore& s) { s.setFloat("k", 2.5f); s.setInt("k", 2); }, 2},
      {"int then int", [](PrefStore& s) { s.setInt("k", 1); s.setInt("k", -1); }, -1},
  };
  return cases;
}

// Reads "k" every way and checks each getter gives the value or its own default.
void expectReads(const PrefStore& s, const std::optional<PrefValue>& want) {
  // At most one of these three is set, so one getter gives the value and the others must fall
  // back. With 42 stored, getInt gives 42 and getFloat("k", -7.5f) gives -7.5.
  const int* i = want ? std::get_if<int>(&*want) : nullptr;
  const float* f = want ? std::get_if<float>(&*want) : nullptr;
  const std::string* str = want ? std::get_if<std::string>(&*want) : nullptr;
  EXPECT_EQ(s.hasKey("k"), want.has_value());
  EXPECT_EQ(s.getInt("k", -77), i ? *i : -77);
  EXPECT_EQ(s.getInt("k"), i ? *i : 0);
  EXPECT_PRED2(sameFloat, s.getFloat("k", -7.5f), f ? *f : -7.5f);
  EXPECT_PRED2(sameFloat, s.getFloat("k"), f ? *f : 0.f);
  EXPECT_EQ(s.getString("k", "dflt"), str ? *str : "dflt");
  EXPECT_EQ(s.getString("k"), str ? *str : "");
  const auto raw = s.raw("k");
  ASSERT_EQ(raw.has_value(), want.has_value());
  if (raw) {
    // Compares the kind before the value: a float 3 must not come back as an int 3.
    EXPECT_EQ(raw->index(), want->index());
    // Floats go by their bits, as == would accept 0.f for a stored -0.f.
    if (f) {
      EXPECT_PRED2(sameFloat, std::get<float>(*raw), *f);
    } else {
      EXPECT_EQ(*raw, *want);
    }
  }
}

TEST_F(PrefStoreTest, EachKindReadsBackAndOtherGettersGiveTheirDefaults) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so "absent" really starts with no key.
    test::TempDir folder;
    {
      // The inner block closes this store before the folder is opened again; the second read then
      // has to come from the file.
      auto store = PrefStore::open(folder.path());
      ASSERT_TRUE(store->persistent());
      c.write(*store);
      expectReads(*store, c.want);
    }
    auto reopened = PrefStore::open(folder.path());
    SCOPED_TRACE("after reopening");
    expectReads(*reopened, c.want);

    auto memory = PrefStore::inMemory();
    EXPECT_FALSE(memory->persistent());
    c.write(*memory);
    SCOPED_TRACE("in memory");
    expectReads(*memory, c.want);
  }
}

TEST_F(PrefStoreTest, RandomFloatsSurviveReopeningBitForBit) {
  // Random bit patterns reach tiny, huge and infinite floats that a plain range would rarely give.
  // The fixed seed repeats the same 200, and NaN is skipped because the store refuses it.
  std::mt19937 rng(20240611);
  std::vector<float> values;
  while (values.size() < 200) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (!std::isnan(f)) values.push_back(f);
  }
  {
    auto store = open();
    for (size_t i = 0; i < values.size(); ++i) store->setFloat("f" + std::to_string(i), values[i]);
  }
  auto store = open();
  for (size_t i = 0; i < values.size(); ++i) {
    // NaN as the default makes a lost key fail, since none of the stored values is NaN.
    EXPECT_PRED2(sameFloat, store->getFloat("f" + std::to_string(i), NAN), values[i]) << "value " << i;
  }
}

TEST_F(PrefStoreTest, NaNIsRefusedWithOneLineAndTheOldValueStays) {
  auto store = open();
  store->setFloat("volume", 0.5f);
  LogCapture capture;
  store->setFloat("volume", NAN);
  store->setFloat("fresh", NAN);
  // Two refused writes give one line each, whether or not the key existed.
  EXPECT_EQ(capture.count(LogLevel::Error, "NaN"), 2);
  EXPECT_EQ(store->getFloat("volume"), 0.5f);
  EXPECT_FALSE(store->hasKey("fresh"));
  // A second store on the same folder, opened while the first is still alive, finds the old value
  // in the file as well.
  EXPECT_EQ(open()->getFloat("volume"), 0.5f);
}

TEST_F(PrefStoreTest, DeletingKeysLastsAcrossReopening) {
  {
    auto store = open();
    store->setInt("a", 1);
    store->setFloat("b", 2.f);
    store->setString("c", "3");
    store->deleteKey("b");
    // Deleting a key that is not there does nothing to the others.
    store->deleteKey("never-there");
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_TRUE(store->hasKey("a"));
    EXPECT_EQ(store->getFloat("b", 9.f), 9.f);
  }
  {
    auto store = open();
    EXPECT_TRUE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getString("c"), "3");
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("c"));
  }
  {
    auto store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("c"));
    store->setInt("after", 7);  // the store still takes writes after being emptied
    store->save();
  }
  EXPECT_EQ(open()->getInt("after"), 7);
  // Asks the file itself: deleted keys must be gone as rows, not just hidden by the store.
  EXPECT_EQ(Db(file()).rows("SELECT key FROM prefs"), (Rows{{"after"}}));
}

TEST_F(PrefStoreTest, KeysThatLookLikeSqlAreJustKeys) {
  const std::string keys[] = {
      "'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs; --", "\"quoted\"", "a'b", "%", "_", "*",
      "key with spaces", "", "ünïcødé ☃", "?1", ":name", std::string("nul\0key", 7), "k",
  };
  {
    auto store = open();
    // Each key gets its own number, so a write that landed on another key would show up on
    // reading.
    for (size_t i = 0; i < std::size(keys); ++i) store->setInt(keys[i], static_cast<int>(i) + 100);
    store->deleteKey("%");  // must not act as a pattern
    store->setInt("%", 200);
  }
  auto store = open();
  for (size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(::testing::PrintToString(keys[i]));
    EXPECT_EQ(store->getInt(keys[i]), keys[i] == "%" ? 200 : static_cast<int>(i) + 100);
  }
  // Had "%" matched as a pattern, the delete would have taken the other rows too and this count
  // would be short.
  EXPECT_EQ(Db(file()).rows("SELECT count(*) FROM prefs"), (Rows{{std::to_string(std::size(keys))}}));
}

TEST_F(PrefStoreTest, FileHoldsExactlyTheDocumentedTable) {
  {
    auto store = open();
    store->setInt("i", 3);
    store->setFloat("f", 0.25f);
    store->setString("s", "text");
  }
  Db db(file());
  // Each row is position, name, declared type, NOT NULL, default and primary key. `value` has no
  // declared type, so SQLite stores integers, reals and text just as they are given.
  EXPECT_EQ(db.rows("PRAGMA table_info(prefs)"), (Rows{
                                                     {"0", "key", "TEXT", "0", "NULL", "1"},
                                                     {"1", "kind", "TEXT", "1", "NULL", "0"},
                                                     {"2", "value", "", "1", "NULL", "0"},
                                                 }));
  EXPECT_EQ(db.rows("SELECT type, name FROM sqlite_schema WHERE type = 'table'"), (Rows{{"table", "prefs"}}));
  // WAL mode is recorded in the file, so a connection that never asked for it reports it too.
  EXPECT_EQ(db.rows("PRAGMA journal_mode"), (Rows{{"wal"}}));
  EXPECT_EQ(db.rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"), (Rows{
                                                                                          {"f", "float", "real", "0.25"},
                                                                                          {"i", "int", "integer", "3"},
                                                                                          {"s", "string", "text", "text"},
                                                                                      }));
}

TEST_F(PrefStoreTest, RowsOfUnknownKindAreIgnoredButLeftOnDisk) {
  // The temporary store creates the table and closes before the rows below are added behind its
  // back.
  open()->setInt("good", 1);
  {
    Db db(file());
    // Three ways to be unreadable: an unknown kind, an int of 2^40 that does not fit in 32 bits,
    // and text stored under the kind "float".
    db.exec("INSERT INTO prefs VALUES('blob', 'bytes', x'00ff'), ('huge', 'int', 1099511627776),"
            "('mislabelled', 'float', 'text')");
  }
  LogCapture capture;
  auto store = open();
  EXPECT_EQ(capture.count(LogLevel::Warning, "ignoring 3 preferences"), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, ""), 0);
  EXPECT_EQ(store->getInt("good"), 1);
  EXPECT_FALSE(store->hasKey("huge"));
  EXPECT_EQ(store->getInt("huge", -1), -1);
  // The good row plus the three ignored ones: opening the store must not tidy them away.
  EXPECT_EQ(Db(file()).rows("SELECT count(*) FROM prefs"), (Rows{{"4"}}));
}

// ---- failed writes ----

TEST_F(PrefStoreTest, FailedWriteIsLoggedOnceAndTheViewMatchesTheFile) {
  struct Case {
    const char* name;
    std::function<void(PrefStore&)> act;
  };
  const Case cases[] = {
      {"new key", [](PrefStore& s) { s.setInt("doomed_new", 1); }},
      {"overwrite", [](PrefStore& s) { s.setInt("doomed_old", 9); }},
      {"overwrite with another kind", [](PrefStore& s) { s.setString("doomed_old", "x"); }},
      {"float", [](PrefStore& s) { s.setFloat("doomed_old", 1.f); }},
      {"delete", [](PrefStore& s) { s.deleteKey("doomed_old"); }},
      {"delete all", [](PrefStore& s) { s.deleteAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    auto store = PrefStore::open(folder.path());
    // Both rows go in before the triggers exist, so each case starts from the same file.
    store->setInt("doomed_old", 3);
    store->setString("kept", "yes");
    {
      // The file refuses any change to the doomed keys, as a full disk would refuse all.
      Db db(folder / PrefStore::kFileName);
      for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
        // A DELETE trigger can see only the old row; for the other two, the new row holds the key
        // being written.
        const std::string row = std::string(op) == "DELETE" ? "OLD" : "NEW";
        // ABORT undoes the whole statement, so "delete all" must leave "kept" in place too. The
        // message is the text looked for in the log, and the triggers stay in the file after this
        // connection closes.
        db.exec(fmt::format("CREATE TRIGGER refuse_{0} BEFORE {0} ON prefs WHEN {1}.key LIKE 'doomed%' "
                            "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                            op, row));
      }
    }
    LogCapture capture;
    EXPECT_NO_THROW(c.act(*store));
    EXPECT_EQ(capture.count(LogLevel::Error, "disk is full"), 1);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_FALSE(store->hasKey("doomed_new"));
    // The old value must be back in the store's own view, not just in the file: a failed write may
    // not show through the getters.
    EXPECT_EQ(store->raw("doomed_old"), PrefValue(3));
    EXPECT_EQ(store->getString("kept"), "yes");

    auto reopened = PrefStore::open(folder.path());
    // The same keys read from disk must agree with the live store, including the one that is
    // absent from both.
    for (const char* key : {"doomed_new", "doomed_old", "kept"}) EXPECT_EQ(reopened->raw(key), store->raw(key)) << key;
    store->setInt("other", 5);  // and the store carries on
    EXPECT_EQ(store->getInt("other"), 5);
  }
}

// ---- damaged or unusable files ----

void writeBytes(const fs::path& p, std::string_view bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The same seed gives the same bytes on each run, so a case that fails can be repeated.
std::string garbage(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& ch : s) ch = static_cast<char>(rng());
  return s;
}

// Copies a live store's prefs.db and prefs.db-wal to `f` while recent writes are still only in
// the log: the state a crash leaves behind.
void copyLiveStore(const fs::path& f) {
  test::TempDir live;
  auto s = PrefStore::open(live.path());
  for (int i = 0; i < 300; ++i) s->setString("key" + std::to_string(i), std::string(100, 'v'));
  s->save();
  for (int i = 0; i < 5; ++i) s->setInt("late" + std::to_string(i), i);
  const fs::path from = live / PrefStore::kFileName;
  // The store is still open here, and has to be: closing it folds the log into the database, which
  // would leave nothing to copy.
  ASSERT_TRUE(fs::exists(from.string() + "-wal"));
  fs::copy_file(from, f);
  fs::copy_file(from.string() + "-wal", f.string() + "-wal");
}

TEST_F(PrefStoreTest, DamagedFileIsKeptAsideAndAFreshStoreTakesItsPlace) {
  struct Case {
    const char* name;
    // Puts the damaged file at the given path before the store under test opens the folder. An
    // ASSERT that fails inside it ends only the function, not the test.
    std::function<void(const fs::path&)> spoil;
    const char* reason;  // expected in the log line
  };
  const Case cases[] = {
      {"garbage bytes", [](const fs::path& f) { writeBytes(f, garbage(5000, 1)); }, "not a database"},
      {"garbage with a stray log beside it",
       [](const fs::path& f) {
         writeBytes(f, std::string(300, '#') + " my notes, not a database");
         writeBytes(f.string() + "-wal", garbage(3000, 2));
       },
       "not a database"},
      {"database with its pages overwritten",
       [](const fs::path& f) {
         {
           auto s = PrefStore::open(f.parent_path());
           for (int i = 0; i < 300; ++i) s->setString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = slurp(f);
         // Makes sure that bytes 4096 to 8191 exist. Replacing just those leaves the first page,
         // with the header, intact, so the damage comes out in the integrity check and not
         // earlier.
         ASSERT_GT(bytes.size(), 8192u);
         bytes.replace(4096, 4096, garbage(4096, 3));
         writeBytes(f, bytes);
       },
       "integrity check failed"},
      {"short file", [](const fs::path& f) { writeBytes(f, "coins=3"); }, "too short"},
      {"truncated database with its log",
       [](const fs::path& f) {
         copyLiveStore(f);
         // At 200 bytes the 100-byte header is still whole but the first page is not, which sets
         // this case apart from the short file.
         fs::resize_file(f, 200);
       },
       "truncated"},
      {"database with a damaged page and its log",
       [](const fs::path& f) {
         copyLiveStore(f);
         std::string bytes = slurp(f);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         bytes.replace(4096, bytes.size() - 4096, garbage(bytes.size() - 4096, 4));  // all but the header page
         writeBytes(f, bytes);
       },
       "integrity check failed"},
      {"damaged header", [](const fs::path& f) { writeBytes(f, std::string("SQLite format 3\0", 16) + garbage(600, 5)); },
       "header is damaged"},
      {"file format versions past any SQLite's",  // a write version of 3 would leave it read-only for good
       [](const fs::path& f) {
         { PrefStore::open(f.parent_path())->setInt("LM_CurrentLevel", 5); }
         std::string bytes = slurp(f);
         ASSERT_GT(bytes.size(), 100u);
         // Byte 18 of the header is the write version; the rest of the file stays valid.
         bytes[18] = 3;
         writeBytes(f, bytes);
       },
       "header is damaged"},
      {"a row out of step with the key index",  // lookups by key would find or change the wrong row
       [](const fs::path& f) {
         {
           auto s = PrefStore::open(f.parent_path());
           s->setFloat("volume", 0.5f);
           s->setInt("LM_CurrentLevel", 3);
         }
         ASSERT_FALSE(fs::exists(f.string() + "-wal")) << "the log is folded in when the store closes";
         std::string bytes = slurp(f);
         // The table's rows come before its key index in a fresh file: rename the key in the row only.
         const size_t row = bytes.find("volume");
         ASSERT_NE(row, std::string::npos);
         ASSERT_NE(bytes.find("volume", row + 1), std::string::npos) << "the index holds the key too";
         // Turns "volume" into "volumf". The length is unchanged, so the row itself still reads
         // well and only its match with the index is broken.
         bytes[row + 5] = 'f';
         writeBytes(f, bytes);
       },
       "integrity check failed"},
      {"wrong columns",
       [](const fs::path& f) { Db(f).exec("CREATE TABLE prefs(name TEXT, data BLOB)"); },
       "column 1 is not key"},
      {"extra column",
       [](const fs::path& f) { Db(f).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL, x)"); },
       "extra columns"},
      {"nullable value",
       [](const fs::path& f) { Db(f).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)"); },
       "column 3 is not value"},
      {"someone else's database", [](const fs::path& f) { Db(f).exec("CREATE TABLE scores(player, points)"); },
       "other tables"},
      {"prefs is a view",
       [](const fs::path& f) { Db(f).exec("CREATE TABLE t(a); CREATE VIEW prefs AS SELECT a AS key FROM t"); },
       "not a table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    const fs::path f = folder / PrefStore::kFileName;
    c.spoil(f);
    // Snapshots of the damaged files, taken before the store touches them, to show later that they
    // were moved without a byte changed.
    const std::string original = slurp(f);
    const bool hadWal = fs::exists(f.string() + "-wal");
    const std::string originalWal = hadWal ? slurp(f.string() + "-wal") : "";

    LogCapture capture;
    auto store = PrefStore::open(folder.path());
    EXPECT_TRUE(store->persistent());
    // Exactly one line per damaged file; it has to name the file, the reason and the name it was
    // kept under.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(capture.contains(f.string())) << capture.lines()[0].text;
    EXPECT_TRUE(capture.contains(c.reason)) << capture.lines()[0].text;

    // The database moves with its log (and SQLite's index of it), still paired by name.
    const auto kept = filesContaining(folder.path(), ".bad-");
    ASSERT_GE(kept.size(), 1u);
    EXPECT_EQ(kept[0].filename().string().rfind("prefs.db.bad-", 0), 0u);
    EXPECT_TRUE(capture.contains(kept[0].filename().string()));
    EXPECT_EQ(slurp(kept[0]), original);
    // SQLite finds a log by adding "-wal" to the database's name, so the companions must carry the
    // same new name for the pair to be opened together later.
    for (size_t i = 1; i < kept.size(); ++i) {
      EXPECT_TRUE(kept[i] == kept[0].string() + "-wal" || kept[i] == kept[0].string() + "-shm") << kept[i];
    }
    if (hadWal) {
      ASSERT_TRUE(fs::exists(kept[0].string() + "-wal"));
      EXPECT_EQ(slurp(kept[0].string() + "-wal"), originalWal);
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
      // The fresh store may have a log of its own, so being there is not enough to fail: the
      // content must match the old one. The size test keeps an empty companion from matching the
      // empty string used when there was no log.
      EXPECT_FALSE(fs::exists(f.string() + companion) && fs::file_size(f.string() + companion) > 0 &&
                   slurp(f.string() + companion) == originalWal)
          << "the old log was left beside the fresh store";
    }

    // Several cases stored "key0" before the damage; none of that may leak into the fresh store.
    EXPECT_EQ(store->getInt("key0", -1), -1);
    EXPECT_EQ(store->getString("key0", "dflt"), "dflt");
    store->setInt("new", 11);
    // Closes the store so that the next open reads the file, and the cleared capture counts the
    // lines of that open alone.
    store.reset();
    capture.clear();
    EXPECT_EQ(PrefStore::open(folder.path())->getInt("new"), 11);
    EXPECT_EQ(capture.lines().size(), 0u);  // the fresh store is clean
    // No further file was put aside, so the fresh store was accepted as it is.
    EXPECT_EQ(filesContaining(folder.path(), ".bad-").size(), kept.size());
  }
}

TEST_F(PrefStoreTest, RepeatedDamageKeepsEveryBadFile) {
  // Each round spoils the file that the previous round's fresh store left behind. The copies are
  // made in quick succession and must still get different names, or one would overwrite another.
  for (unsigned round = 0; round < 3; ++round) {
    writeBytes(file(), "bad #" + std::to_string(round));
    open();
  }
  const auto kept = filesContaining(dir.path(), "prefs.db.bad-");
  ASSERT_EQ(kept.size(), 3u);
  std::set<std::string> contents;
  for (const auto& p : kept) contents.insert(slurp(p));
  EXPECT_EQ(contents, (std::set<std::string>{"bad #0", "bad #1", "bad #2"}));
}

TEST_F(PrefStoreTest, UnusableFolderFallsBackToMemory) {
  writeBytes(dir / "plain-file", "x");
  // A folder cannot be made beneath a plain file, whoever runs the test; taking away permissions
  // would not stop an administrator.
  const fs::path impossible = dir / "plain-file" / "data";
  LogCapture capture;
  auto store = PrefStore::open(impossible);
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(capture.count(LogLevel::Error, impossible.string()), 1);
  EXPECT_EQ(capture.lines().size(), 1u);
  store->setString("hero", "Knight");
  EXPECT_EQ(store->getString("hero"), "Knight");
  EXPECT_EQ(store->getInt("absent", 4), 4);
  EXPECT_EQ(slurp(dir / "plain-file"), "x");
}

TEST_F(PrefStoreTest, StoreLockedByAnotherProgramIsLeftAloneAndMemoryIsUsed) {
  {
    // Built by hand and not by a PrefStore, so the file is not in WAL mode. There an exclusive
    // transaction shuts out readers as well, which it would not do with WAL.
    Db setup(file());
    setup.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
               "INSERT INTO prefs VALUES('coins', 'int', 50)");
  }
  Db holder(file());
  holder.exec("BEGIN EXCLUSIVE");
  LogCapture capture;
  auto store = PrefStore::open(dir.path());
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(capture.count(LogLevel::Error, file().string()), 1);
  // A locked file is not a damaged one, so it must not be moved aside.
  EXPECT_TRUE(filesContaining(dir.path(), ".bad-").empty());
  holder.exec("COMMIT");
  // Once the lock is released, the same file opens normally with its data unchanged.
  EXPECT_EQ(open()->getInt("coins"), 50);
}

// ---- the static facade ----

// Installs `store` for one test and always puts the previous one back.
struct Installed {
  // The previous store is noted in the initializer, before the body replaces it.
  explicit Installed(PrefStore* store) : previous(PlayerPrefs::installed()) { PlayerPrefs::install(store); }
  ~Installed() { PlayerPrefs::install(previous); }
  // Not owned. The installed store must outlive this object, so tests declare the store first and
  // it is destroyed last.
  PrefStore* previous;
};

TEST(PlayerPrefs, WithoutAStoreReadsGiveDefaultsAndEveryChangeIsLogged) {
  Installed none(nullptr);
  LogCapture capture;
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("hero", "Knight"), "Knight");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  // Reads without a store are silent; only changes are worth a log line.
  EXPECT_EQ(capture.lines().size(), 0u);

  PlayerPrefs::SetInt("coins", 1);
  PlayerPrefs::SetInt("coins", 2);
  PlayerPrefs::SetFloat("volume", 1.f);
  PlayerPrefs::SetString("hero", "Mage");
  PlayerPrefs::DeleteKey("coins");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  // Seven calls, seven lines: the second SetInt on the same key is reported again, and Save counts
  // as a change.
  EXPECT_EQ(capture.count(LogLevel::Error, "PlayerPrefs used before a store was installed"), 7);
  EXPECT_EQ(capture.lines().size(), 7u);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 3), 3);
}

TEST(PlayerPrefs, ReachesTheInstalledStore) {
  auto store = PrefStore::inMemory();
  Installed installed(store.get());
  EXPECT_EQ(PlayerPrefs::installed(), store.get());
  PlayerPrefs::SetInt("coins", 10);
  PlayerPrefs::SetFloat("volume", 0.75f);
  PlayerPrefs::SetString("hero", "Mage");
  EXPECT_EQ(store->getInt("coins"), 10);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("hero"), "Mage");
  // "hero" holds a string, so asking for an int gives the default, just as it does on the store
  // itself.
  EXPECT_EQ(PlayerPrefs::GetInt("hero", -1), -1);
  PlayerPrefs::DeleteKey("coins");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(store->hasKey("hero"));
  PlayerPrefs::Save();
}

}  // namespace
}  // namespace mb
