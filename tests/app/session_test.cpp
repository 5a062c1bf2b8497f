#include "app/session.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace mb::app {
namespace {

TEST(Session, TheSeedSeedsTheGamesGeneratorAndTheDataFolderHoldsTheStore) {
  test::TempDir dir;
  Session session({dir.path(), 77, true});
  session.start();
  EXPECT_EQ(session.engine().random().nextUint(), Random(77).nextUint());
  EXPECT_TRUE(session.engine().prefs().persistent());
  PlayerPrefs::SetInt("LM_CurrentLevel", 3);
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
  EXPECT_EQ(session.state()["level"], 3);
}

}  // namespace
}  // namespace mb::app
