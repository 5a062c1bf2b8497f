// One holder per data folder, whoever asks; the folder is free again once the holder is gone.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/temp_dir.h"

namespace mb {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLock, OneHolderAtATimeAndFreeOnceItIsGone) {
  test::TempDir dir;
  std::optional<DataFolderLock> first(dir.path());
  EXPECT_EQ(first->state(), State::Held);
  EXPECT_TRUE(std::filesystem::exists(dir / DataFolderLock::kFileName));
  {
    // Even in the same process, a second opening of the lock file is another holder.
    const DataFolderLock second(dir.path());
    EXPECT_EQ(second.state(), State::HeldByOther);
    const DataFolderLock sameFolderOtherSpelling(dir.path() / ".");
    EXPECT_EQ(sameFolderOtherSpelling.state(), State::HeldByOther);
  }
  EXPECT_EQ(DataFolderLock(test::TempDir().path()).state(), State::Held) << "another folder is free";
  first.reset();
  EXPECT_EQ(DataFolderLock(dir.path()).state(), State::Held);
}

TEST(DataFolderLock, AFolderWhereNoLockFileCanBeMadeIsReportedNotHeld) {
  test::TempDir dir;
  const DataFolderLock lock(dir / "missing" / "folder");
  EXPECT_EQ(lock.state(), State::Unavailable);
  EXPECT_FALSE(lock.error().empty());
}

}  // namespace
}  // namespace mb
