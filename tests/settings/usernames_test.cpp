// The player's name in the store and the opponents' names from the authored list.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/storage.h"
#include "platform/utf8.h"
#include "settings/UsernamesManager.h"
#include "support/engine_fixture.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

class UsernamesTest : public mb::test::EngineTest {
 protected:
  UsernamesManager* Manager(std::string list) {
    // The scope holds back the component's waking until the method returns. The list is therefore
    // in place when the manager wakes and splits it; without the scope it would wake with the list
    // it had by default.
    mb::SceneManager::BuildScope scope(scenes());
    auto* m = scenes().create("Names")->addComponent<UsernamesManager>();
    m->botsUsernames = std::move(list);
    return m;
  }
};

TEST_F(UsernamesTest, ThePlayersNameIsYouUntilNamedAndAnEmptyNameIsNeverKept) {
  int changes = 0;
  // The event is static and the handler refers to a local variable, so it has to be removed before
  // the test ends; a later change would otherwise write to a dead variable.
  const int id = UsernamesManager::onPlayerUsernameChange.add([&] { ++changes; });
  EXPECT_EQ(UsernamesManager::PlayerUsername(), "You");
  EXPECT_EQ(mb::PlayerPrefs::GetString(UsernamesManager::playerUsername_saveKey), "You") << "stored at the first read";
  UsernamesManager::SetPlayerUsername("铁血战狼");
  EXPECT_EQ(UsernamesManager::PlayerUsername(), "铁血战狼");
  // Counting from here keeps the check independent of how many notifications the first read and
  // the naming have raised.
  const int before = changes;
  UsernamesManager::SetPlayerUsername("");
  EXPECT_EQ(mb::PlayerPrefs::GetString(UsernamesManager::playerUsername_saveKey), "You");
  EXPECT_EQ(changes, before + 1) << "the change is told all the same";
  UsernamesManager::onPlayerUsernameChange.remove(id);
}

TEST_F(UsernamesTest, TheListSplitsAtTabsAndLineFeedsAndOnlyShortNamesAreDrawn) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  // Two separators in a row give an empty entry, since nothing is merged, but an empty text gives
  // an empty list and not one empty name.
  for (const Case& c : {Case{"Ace\tBlaze", {"Ace", "Blaze"}}, Case{"Ace\nBlaze\tNova", {"Ace", "Blaze", "Nova"}},
                        Case{"Ace\t\tBlaze", {"Ace", "", "Blaze"}}, Case{"", {}}}) {
    SCOPED_TRACE(c.text);
    UsernamesManager* m = Manager(c.text);
    EXPECT_EQ(m->botsUsernamesList, c.names);
    // Each manager is gone before the next is made, because a second one alive at the same time
    // would stand down.
    scenes().destroy(&m->gameObject());
    frames(1);
  }
  // Twelve characters are one too many; eleven Chinese ones are fine.
  UsernamesManager* m = Manager("TwelveLetter\t十一个字的名字不算太长\tAce");
  std::set<std::string> drawn;
  // Three hundred draws make it practically certain that both eligible names turn up and that the
  // long one would show if it were allowed. The Chinese name has 11 characters but 33 bytes in
  // UTF-8, so the limit must count characters.
  for (int i = 0; i < 300; ++i) drawn.insert(m->RandomBotUsername());
  EXPECT_EQ(drawn, (std::set<std::string>{"十一个字的名字不算太长", "Ace"}));
}

TEST_F(UsernamesTest, AListOfLongNamesOnlyEndsTheDrawWithOneLine) {
  UsernamesManager* m = Manager("FarTooLongAName\tAnotherLongName1");
  // The names have 15 and 16 characters, so no draw can succeed. The search has to give up with an
  // empty string instead of trying for ever.
  EXPECT_EQ(m->RandomBotUsername(), "");
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "no opponent name"), 1);
  UsernamesManager* none = Manager("");
  (void)none;
}

TEST_F(UsernamesTest, ASecondManagerStandsDown) {
  UsernamesManager* first = Manager("Ace");
  Manager("Blaze");
  // The newcomer is removed by the end of this frame, so the count of managers is taken after it.
  frames(1);
  EXPECT_EQ(UsernamesManager::Instance(), first);
  EXPECT_TRUE(logs.contains("A singleton can only be instantiated once!"));
  EXPECT_EQ(scenes().findObjectsOfType<UsernamesManager>().size(), 1u);
  scenes().destroy(&first->gameObject());
  frames(1);
  EXPECT_EQ(UsernamesManager::Instance(), nullptr);
}

TEST(UsernamesPlayTest, TheGameSceneDrawsOpponentsFromTheShippedList) {
  mb::test::TempDir dir;
  // A fresh data directory holds no stored name, which is why the player is still "You" at the
  // end.
  mb::test::PlaySession play(dir.path());
  // The session has to run first: the manager belongs to the game scene and Instance is null
  // without it.
  play.state("wait 2\n");
  UsernamesManager* m = UsernamesManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_GE(m->botsUsernamesList.size(), 20u);
  for (const std::string& name : m->botsUsernamesList) EXPECT_FALSE(name.empty()) << "no empty entry";
  for (int i = 0; i < 50; ++i) {
    const std::string name = m->RandomBotUsername();
    EXPECT_FALSE(name.empty());
    // Decoding first compares characters, not bytes, with the limit, and a name exactly at the
    // limit is allowed.
    EXPECT_LE(mb::decodeUtf8(name).size(), UsernamesManager::kMaxBotNameLength) << name;
  }
  EXPECT_EQ(UsernamesManager::PlayerUsername(), "You");
}

}  // namespace
