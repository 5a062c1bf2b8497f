// Batches of preference changes: all of a group reaches the file or none of it, whether the
// batch ends, is abandoned, is left by an exception, or its process is killed inside it.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/log.h"
#include "platform/storage.h"
#include "support/prefs_groups.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;
using Commits = std::vector<std::vector<std::string>>;

// The value column of `key` as another connection reads it from the file; nullopt when absent.
std::optional<std::string> onFile(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> out;
  // A separate connection sees only what has been committed, which is what lets callers tell a
  // pending change from one in the file.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
      // `out` first.
      if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    } else {
      ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
  } else {
    ADD_FAILURE() << "cannot open " << file;
  }
  // A failed open can still leave a handle to release, so this runs on both paths; closing a null
  // handle does nothing.
  sqlite3_close_v2(db);
  return out;
}

// The group every case writes over "a" = 1 and "c" = "keep": a change, a new key, a deletion.
void writeGroup(PrefStore& s) {
  s.setInt("a", 2);
  s.setFloat("b", 0.5f);
  s.deleteKey("c");
}

// With `kept` false all three keys must be back at their starting values, so a group applied in
// part fails here whichever part got through.
void expectGroup(const PrefStore& s, bool kept) {
  if (kept) {
    EXPECT_EQ(s.raw("a"), PrefValue(2));
    EXPECT_EQ(s.raw("b"), PrefValue(0.5f));
    EXPECT_FALSE(s.hasKey("c"));
  } else {
    EXPECT_EQ(s.raw("a"), PrefValue(1));
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_EQ(s.raw("c"), PrefValue(std::string("keep")));
  }
}

// Puts `store` in as PlayerPrefs' store for a while, and the previous one back.
struct Installed {
  // The initialiser saves the old store before the body replaces it; the other way round the
  // destructor would put `store` back instead.
  explicit Installed(PrefStore* store) : previous(PlayerPrefs::installed()) { PlayerPrefs::install(store); }
  ~Installed() { PlayerPrefs::install(previous); }
  PrefStore* previous;
};

// One way of leaving a batch. `run` gets a store already holding "a" = 1 and "c" = "keep", and
// `kept` says whether the whole group must be there afterwards.
struct BatchCase {
  const char* name;
  std::function<void(PrefStore&)> run;
  bool kept;
  int warnings;  // lines saying the batch was dropped
};

const std::vector<BatchCase>& batchCases() {
  static const std::vector<BatchCase> cases = {
      {"ends normally",
       [](PrefStore& s) {
         PrefsBatch batch(s);
         writeGroup(s);
       },
       true, 0},
      {"nested batches end normally",
       [](PrefStore& s) {
         PrefsBatch outer(s);
         s.setInt("a", 2);
         {
           PrefsBatch inner(s);
           s.setFloat("b", 0.5f);
         }
         // Written after the inner batch has ended, yet still part of the same single commit,
         // because only the outermost batch commits.
         s.deleteKey("c");
       },
       true, 0},
      {"through PlayerPrefs, on the installed store",
       [](PrefStore& s) {
         Installed installed(&s);
         // Declared after `installed`, so it is destroyed first and ends while the store is still
         // the installed one.
         PrefsBatch batch;
         PlayerPrefs::SetInt("a", 2);
         PlayerPrefs::SetFloat("b", 0.5f);
         PlayerPrefs::DeleteKey("c");
       },
       true, 0},
      {"left by an exception",
       [](PrefStore& s) {
         try {
           PrefsBatch batch(s);
           writeGroup(s);
           // Unwinding destroys the batch before the handler runs; it notices the exception and
           // drops the group with a warning.
           throw std::runtime_error("the operation failed half-way");
         } catch (const std::runtime_error&) {
         }
       },
       false, 1},
      {"abandoned on an early return",
       [](PrefStore& s) {
         PrefsBatch batch(s);
         s.setInt("a", 2);
         s.setFloat("b", 0.5f);
         // True because reads see pending writes: "b" is already 0.5 here. Abandoning is
         // deliberate, so unlike an exception it logs nothing.
         if (s.getFloat("b") > 0.f) {
           batch.abandon();
           return;
         }
         s.deleteKey("c");
       },
       false, 0},
      {"an inner batch left by an exception the outer one catches",
       [](PrefStore& s) {
         PrefsBatch outer(s);
         s.setInt("a", 2);
         try {
           PrefsBatch inner(s);
           s.setFloat("b", 0.5f);
           throw std::runtime_error("inner failure");
         } catch (const std::runtime_error&) {
         }
         // The inner failure has already doomed the outer batch: "a" written before it and this
         // deletion after it are both dropped, with one warning rather than one per batch.
         s.deleteKey("c");
       },
       false, 1},
      {"an inner batch abandoned",
       [](PrefStore& s) {
         PrefsBatch outer(s);
         writeGroup(s);
         PrefsBatch inner(s);
         // Abandoning the inner batch drops the outer one's writes too, although all of them were
         // made before the inner batch began.
         inner.abandon();
       },
       false, 0},
  };
  return cases;
}

TEST(PrefsBatch, CommitsTheWholeGroupOnceOrNoneOfIt) {
  for (const BatchCase& c : batchCases()) {
    for (const bool onDisk : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (onDisk ? ", on disk" : ", in memory"));
      test::TempDir dir;
      auto store = onDisk ? PrefStore::open(dir.path()) : PrefStore::inMemory();
      store->setInt("a", 1);
      store->setString("c", "keep");
      Commits commits;
      // Registered after the two starting values are written, so that `commits` holds only what
      // the case itself commits.
      store->onCommit([&](const std::vector<std::string>& keys) { commits.push_back(keys); });

      LogCapture capture;
      c.run(*store);
      expectGroup(*store, c.kept);
      EXPECT_EQ(capture.count(LogLevel::Warning, "dropped whole"), c.warnings);
      EXPECT_EQ(capture.lines().size(), static_cast<size_t>(c.warnings));
      if (c.kept) {
        ASSERT_EQ(commits.size(), 1u) << "one transaction for the whole group";
        // The order of keys within a commit is not part of what is checked, so they are sorted
        // before comparing.
        std::sort(commits[0].begin(), commits[0].end());
        EXPECT_EQ(commits[0], (std::vector<std::string>{"a", "b", "c"}));
      } else {
        EXPECT_TRUE(commits.empty());
      }
      // The callback refers to `commits`, which is destroyed before `store`, and the write below
      // is not to be recorded.
      store->onCommit(nullptr);
      store->setInt("after", 1);  // the store carries on outside any batch
      EXPECT_EQ(store->getInt("after"), 1);
      if (onDisk) {
        // Closed before reopening, so the values checked next can only come from the file.
        store.reset();
        auto reopened = PrefStore::open(dir.path());
        SCOPED_TRACE("after reopening");
        expectGroup(*reopened, c.kept);
        EXPECT_EQ(reopened->getInt("after"), 1);
      }
    }
  }
}

TEST(PrefsBatch, ReadsInsideSeeThePendingGroupAndTheFileGetsItWhenTheBatchEnds) {
  test::TempDir dir;
  const fs::path file = dir / PrefStore::kFileName;
  auto store = PrefStore::open(dir.path());
  store->setInt("a", 1);
  {
    PrefsBatch batch(*store);
    store->setInt("a", 2);
    store->setString("n", "new");
    EXPECT_EQ(store->getInt("a"), 2);
    EXPECT_EQ(store->getString("n"), "new");
    EXPECT_TRUE(store->hasKey("n"));
    {
      PrefsBatch nested(*store);
      store->setInt("a", 3);
      // "a" goes 1, 2, 3 for readers of this store, while the file keeps 1 until the outer batch
      // ends and then goes straight to 3.
      EXPECT_EQ(store->getInt("a"), 3);
    }
    // The nested batch's end commits nothing: the file still has the value from before.
    EXPECT_EQ(onFile(file, "a"), "1");
    EXPECT_EQ(onFile(file, "n"), std::nullopt);
  }
  // Durable the moment the batch ends: another connection reads it from the file.
  EXPECT_EQ(onFile(file, "a"), "3");
  EXPECT_EQ(onFile(file, "n"), "new");
}

TEST(PrefsBatch, AChangeTheDatabaseRefusesDropsItsWholeGroup) {
  test::TempDir dir;
  auto store = PrefStore::open(dir.path());
  store->setInt("a", 1);
  store->setString("c", "keep");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PrefStore::kFileName).c_str(), &db), SQLITE_OK);
    // The trigger is stored in the database file, so it also acts on the store's own connection.
    // ABORT undoes only the refused statement and leaves the transaction open, so "a" = 2 would
    // survive unless the store rolled back the rest itself.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'b' "
                           "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
  }
  LogCapture capture;
  {
    PrefsBatch batch(*store);
    writeGroup(*store);  // "b" is refused between the two others
  }
  EXPECT_EQ(capture.count(LogLevel::Error, "refused for the test"), 1);
  EXPECT_EQ(capture.count(LogLevel::Warning, "dropped whole"), 1);
  // The values in memory must return to the old ones as well, not just those in the file.
  expectGroup(*store, false);
  store.reset();
  expectGroup(*PrefStore::open(dir.path()), false);
}

// ---- a process killed inside a batch ----

std::vector<std::string> tool(const std::string& mode, const fs::path& dir) {
  return {std::string(MB_TEST_BIN_DIR) + "/prefs_groups", mode, dir.string()};
}

TEST(PrefsBatch, AProcessKilledInsideABatchLeavesNoneOfItsGroup) {
  test::TempDir dir;
  {
    test::ChildProcess child(tool("hold", dir.path()));
    // Waiting for the first line is what places the kill inside the batch rather than before it.
    ASSERT_TRUE(child.readLines(1)) << "the tool never got inside its batch";
    ASSERT_EQ(child.lines()[0], "inside");
    // A death by signal is reported as 128 plus the signal number, here 128 + 9 = 137.
    EXPECT_EQ(child.kill(), 128 + SIGKILL);
  }
  LogCapture capture;
  {
    auto store = PrefStore::open(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("before"), 1) << "what was committed before the batch stays";
    for (const std::string& key : {test::groupCaseKey(7), test::groupLevelKey(7), test::groupStarsKey(7),
                                   std::string(test::kLastGroup)})
      EXPECT_FALSE(store->hasKey(key)) << key;
  }
  // Whatever the killed process left behind is recovered without a word in the log.
  EXPECT_EQ(capture.lines().size(), 0u);

  // The same batch allowed to end is there whole.
  {
    test::ChildProcess child(tool("hold", dir.path()));
    ASSERT_TRUE(child.readLines(1));
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(child.lines(), (std::vector<std::string>{"inside", "committed"}));
  }
  auto store = PrefStore::open(dir.path());
  EXPECT_EQ(store->getInt(test::groupCaseKey(7), -1), test::groupCase(7));
  EXPECT_EQ(store->getInt(test::groupLevelKey(7), -1), test::groupLevel(7));
  EXPECT_EQ(store->getInt(test::groupStarsKey(7), -1), test::groupStars(7));
  EXPECT_EQ(store->getInt(test::kLastGroup, -1), 7);
}

// Kills the looping tool once it has reported `moment` groups, then checks every case holds a
// whole group (or nothing), every reported group is there and nothing past the next one.
void killLoopAfter(size_t moment) {
  SCOPED_TRACE("killed after " + std::to_string(moment) + " reported groups");
  test::TempDir dir;
  std::vector<std::string> reported;
  {
    test::ChildProcess child(tool("loop", dir.path()));
    child.readLines(moment);
    ASSERT_EQ(child.kill(), 128 + SIGKILL) << "the tool ended on its own";
    // Taken after the kill, so it can hold more than `moment` lines: the tool keeps committing
    // while the first ones are being read.
    reported = child.lines();
  }
  ASSERT_GE(reported.size(), moment);
  const int done = static_cast<int>(reported.size());
  auto store = PrefStore::open(dir.path());
  const int last = store->getInt(test::kLastGroup, -1);
  // Groups count from 0, so with 5 reported the last is 4, or 5 if the kill fell between that
  // group's commit and its line.
  EXPECT_TRUE(last == done - 1 || last == done) << "last group " << last << " after " << done << " reported";
  for (int slot = 0; slot < test::kGroupCases; ++slot) {
    SCOPED_TRACE("case " + std::to_string(slot));
    const auto unit = store->raw(test::groupCaseKey(slot));
    const auto level = store->raw(test::groupLevelKey(slot));
    const auto stars = store->raw(test::groupStarsKey(slot));
    // The newest group that used this case, if any got that far.
    int newest = last - ((last - slot) % test::kGroupCases + test::kGroupCases) % test::kGroupCases;
    // Groups take the cases in turn. With 4 cases and last = 9, case 3 was last used by group 9 -
    // 2 = 7; with last = 1 it gives 1 - 2 = -1, meaning never used. The extra addition is there
    // because % of a negative number is not positive in C++.
    if (newest < 0) {
      EXPECT_FALSE(unit || level || stars) << "part of a group nobody committed";
      continue;
    }
    // Has to stop the function here, since the lines below dereference all three.
    ASSERT_TRUE(unit && level && stars) << "a group is missing a key";
    EXPECT_EQ(*unit, PrefValue(test::groupCase(newest)));
    EXPECT_EQ(*level, PrefValue(test::groupLevel(newest)));
    EXPECT_EQ(*stars, PrefValue(test::groupStars(newest)));
  }
}

TEST(PrefsBatch, GroupsSurviveSigkillWholeOrNotAtAllAtSeededMoments) {
  const unsigned seed = 0xba7c4;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<size_t> moment(1, 400);
  // The earliest moment is tried on every run, whatever the generator yields.
  killLoopAfter(1);
  for (int round = 0; round < 4; ++round) {
    // Names the seed and round on failure, so the same requested moment can be tried again; where
    // exactly the kill lands still depends on timing.
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
    killLoopAfter(moment(rng));
  }
}

}  // namespace
}  // namespace mb
