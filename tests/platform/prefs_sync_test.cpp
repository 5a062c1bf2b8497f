// What a preference write asks of the disk. A setter commits to the write-ahead log without
// waiting for the disk (the log survives a killed process in the system's cache); the disk is
// synced only when the log is folded back into prefs.db, by save() or SQLite's automatic
// checkpoint, which also keeps the log from growing without end.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/storage.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// A file system that passes everything to SQLite's own and counts the syncs of the files a
// store keeps (prefs.db and its write-ahead log). Installed as the default while it lives, so
// the store opened meanwhile uses it.
class SyncCounter {
 public:
  SyncCounter() {
    real_ = sqlite3_vfs_find(nullptr);
    counting_ = *real_;
    counting_.iVersion = std::min(real_->iVersion, 3);
    counting_.zName = "mb-sync-counter";
    counting_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    counting_.pAppData = this;
    counting_.xOpen = &SyncCounter::open;
    counting_.xDelete = [](sqlite3_vfs* v, const char* name, int dirSync) {
      return self(v)->real_->xDelete(self(v)->real_, name, dirSync);
    };
    counting_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
      return self(v)->real_->xAccess(self(v)->real_, name, flags, out);
    };
    counting_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
      return self(v)->real_->xFullPathname(self(v)->real_, name, n, out);
    };
    counting_.xDlOpen = nullptr;
    counting_.xDlError = nullptr;
    counting_.xDlSym = nullptr;
    counting_.xDlClose = nullptr;
    counting_.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
      return self(v)->real_->xRandomness(self(v)->real_, n, out);
    };
    counting_.xSleep = [](sqlite3_vfs* v, int us) { return self(v)->real_->xSleep(self(v)->real_, us); };
    counting_.xCurrentTime = [](sqlite3_vfs* v, double* t) {
      return self(v)->real_->xCurrentTime(self(v)->real_, t);
    };
    counting_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
      return self(v)->real_->xGetLastError(self(v)->real_, n, out);
    };
    counting_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
      return self(v)->real_->xCurrentTimeInt64(self(v)->real_, t);
    };
    counting_.xSetSystemCall = nullptr;
    counting_.xGetSystemCall = nullptr;
    counting_.xNextSystemCall = nullptr;
    methods_ = makeMethods();
    EXPECT_EQ(sqlite3_vfs_register(&counting_, 1), SQLITE_OK);
  }
  ~SyncCounter() { sqlite3_vfs_unregister(&counting_); }
  SyncCounter(const SyncCounter&) = delete;
  SyncCounter& operator=(const SyncCounter&) = delete;

  int syncs() const { return syncs_; }

 private:
  // Ours first, SQLite's own file right behind it.
  struct File {
    sqlite3_file base;
    SyncCounter* owner;
    bool counted;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static SyncCounter* self(sqlite3_vfs* v) { return static_cast<SyncCounter*>(v->pAppData); }
  static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    SyncCounter* me = self(v);
    File* ours = file(f);
    ours->base.pMethods = nullptr;
    ours->owner = me;
    ours->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    const int rc = me->real_->xOpen(me->real_, name, ours->real(), flags, outFlags);
    if (ours->real()->pMethods) ours->base.pMethods = &me->methods_;
    return rc;
  }

  sqlite3_io_methods makeMethods() {
    sqlite3_io_methods m{};
    m.iVersion = 2;  // no memory-mapped reads: SQLite does not map by default
    m.xClose = [](sqlite3_file* f) {
      const int rc = file(f)->real()->pMethods->xClose(file(f)->real());
      f->pMethods = nullptr;
      return rc;
    };
    m.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
      return file(f)->real()->pMethods->xRead(file(f)->real(), buf, n, at);
    };
    m.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
      return file(f)->real()->pMethods->xWrite(file(f)->real(), buf, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return file(f)->real()->pMethods->xTruncate(file(f)->real(), size);
    };
    m.xSync = [](sqlite3_file* f, int flags) {
      if (file(f)->counted) ++file(f)->owner->syncs_;
      return file(f)->real()->pMethods->xSync(file(f)->real(), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return file(f)->real()->pMethods->xFileSize(file(f)->real(), size);
    };
    m.xLock = [](sqlite3_file* f, int level) {
      return file(f)->real()->pMethods->xLock(file(f)->real(), level);
    };
    m.xUnlock = [](sqlite3_file* f, int level) {
      return file(f)->real()->pMethods->xUnlock(file(f)->real(), level);
    };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return file(f)->real()->pMethods->xCheckReservedLock(file(f)->real(), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return file(f)->real()->pMethods->xFileControl(file(f)->real(), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) { return file(f)->real()->pMethods->xSectorSize(file(f)->real()); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
      return file(f)->real()->pMethods->xDeviceCharacteristics(file(f)->real());
    };
    m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
      return file(f)->real()->pMethods->xShmMap(file(f)->real(), region, size, extend, out);
    };
    m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return file(f)->real()->pMethods->xShmLock(file(f)->real(), offset, n, flags);
    };
    m.xShmBarrier = [](sqlite3_file* f) { file(f)->real()->pMethods->xShmBarrier(file(f)->real()); };
    m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
      return file(f)->real()->pMethods->xShmUnmap(file(f)->real(), deleteFlag);
    };
    return m;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs counting_{};
  sqlite3_io_methods methods_{};
  int syncs_ = 0;
};

TEST(PrefsSync, WritesCommitWithoutSyncingTheDiskAndACheckpointSyncs) {
  test::TempDir dir;
  SyncCounter counter;
  auto store = PrefStore::open(dir.path());
  ASSERT_TRUE(store->persistent());

  struct Case {
    const char* name;
    void (*write)(PrefStore&, int);
  };
  const Case cases[] = {
      {"setInt", [](PrefStore& s, int i) { s.setInt("coins", i); }},
      {"setFloat", [](PrefStore& s, int i) { s.setFloat("volume", static_cast<float>(i) / 100.f); }},
      {"setString", [](PrefStore& s, int i) { s.setString("name", std::to_string(i)); }},
      {"deleteKey", [](PrefStore& s, int i) { s.deleteKey(i % 2 ? "coins" : "name"); }},
      {"a three-key batch",
       [](PrefStore& s, int i) {
         PrefsBatch batch(s);
         s.setInt("level", i);
         s.setInt("stars_" + std::to_string(i % 5), i % 4);
         s.setInt("coins", i * 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = counter.syncs();
    for (int i = 0; i < 20; ++i) c.write(*store, i);
    EXPECT_EQ(counter.syncs() - before, 0) << "each write waited for the disk";
  }

  // Folding the log into prefs.db is what the disk is synced for (the log first, then the file),
  // so after it a power cut loses nothing written before.
  const int before = counter.syncs();
  store->save();
  EXPECT_GE(counter.syncs() - before, 2);
  store.reset();
  auto reopened = PrefStore::open(dir.path());
  EXPECT_EQ(reopened->getInt("level", -1), 19);
  EXPECT_EQ(reopened->getInt("coins", -1), 57);
}

// SQLite folds the log back into prefs.db once it holds about 1000 pages, and later commits
// reuse the log from its start: however many writes a session makes, the log stays near 4 MB.
TEST(PrefsSync, TheWriteAheadLogStaysBoundedOverManyWrites) {
  test::TempDir dir;
  auto store = PrefStore::open(dir.path());
  ASSERT_TRUE(store->persistent());
  const fs::path wal = dir.path() / (std::string(PrefStore::kFileName) + "-wal");
  constexpr int kWrites = 5000;  // each commit adds at least one 4 KiB page to the log
  std::uintmax_t largest = 0;
  for (int i = 0; i < kWrites; ++i) {
    store->setInt("key" + std::to_string(i % 300), i);
    if (i % 100 == 0) largest = std::max(largest, fs::file_size(wal));
  }
  largest = std::max(largest, fs::file_size(wal));
  EXPECT_GT(largest, 0u);
  constexpr std::uintmax_t kBound = 1100u * (4096u + 24u) + 32u;  // pages of frames, plus the header
  EXPECT_LE(largest, kBound) << "the log was never folded back into prefs.db";
  store.reset();
  auto reopened = PrefStore::open(dir.path());
  EXPECT_EQ(reopened->getInt("key" + std::to_string((kWrites - 1) % 300), -1), kWrites - 1);
}

}  // namespace
}  // namespace mb
