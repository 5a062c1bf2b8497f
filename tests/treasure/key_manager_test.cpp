// The key count: what adding and using keys do at every count that matters, what is stored
// and when, the events, and a stored count the game could not have written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage.h"
#include "shop/TR_KeyManager.h"
#include "support/engine_fixture.h"

namespace {

// OnKeyUsedEvent is static and outlives each test, so the listener, which captures this, has to be
// removed in TearDown.
class KeyManagerTest : public mb::test::EngineTest {
 protected:
  void TearDown() override { TR_KeyManager::OnKeyUsedEvent.remove(listener_); }
  // A key manager as a scene starts it, on `stored` saved keys.
  TR_KeyManager& start(int stored) {
    // Saved before the component exists, so that the manager finds it when it starts.
    engine.prefs().setInt(TR_KeyManager::CURRENT_TREASURE_KEY_NUMBER_KEY, stored);
    TR_KeyManager* keys = scenes().create("TR_KeyManager")->addComponent<TR_KeyManager>();
    listener_ = TR_KeyManager::OnKeyUsedEvent.add([this] { ++events; });
    frames(1);
    return *keys;
  }
  // The default of -1 tells a count never written from a stored 0.
  int stored() { return engine.prefs().getInt(TR_KeyManager::CURRENT_TREASURE_KEY_NUMBER_KEY, -1); }

  int events = 0;

 private:
  int listener_ = 0;
};

// Runs each row on a manager of its own. With 1 key stored, adding 5 finds room for 2: the count
// becomes 3, the stored value stays 1, and the event fires once for the call, not once per key. It
// fires for added keys as well as used ones, and not for a refused call.
TEST_F(KeyManagerTest, AddingAndUsingKeys) {
  const std::string refusedAdd =
      "Can't add more key : current key number would be higher than max key number";
  const std::string refusedUse = "Can't use any key : current key number = 0";
  struct Case {
    const char* what;
    int stored;
    bool use;  // else add `add`
    int add;
    int count;        // after
    int storedAfter;  // only a used key is written
    int events;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"one key added", 0, false, 1, 1, 0, 1, ""},
      {"more than the room for them", 1, false, 5, 3, 1, 1, ""},
      {"one short of the maximum", 2, false, 3, 3, 2, 1, ""},
      {"added at the maximum", 3, false, 1, 3, 3, 0, refusedAdd},
      {"no key to add", 1, false, 0, 1, 1, 0, "0 keys is not a number of keys to add"},
      {"a key used", 2, true, 0, 1, 1, 1, ""},
      {"the last key used", 1, true, 0, 0, 0, 1, ""},
      {"used at zero", 0, true, 0, 0, 0, 0, refusedUse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TR_KeyManager& keys = start(c.stored);
    ASSERT_EQ(keys.CurrentKeyNumber(), c.stored);
    // Both the event count and the logs start empty here, so the checks see the one call and not
    // the manager's start.
    events = 0;
    logs.clear();
    if (c.use)
      keys.UseKey();
    else
      keys.AddKey(c.add);
    EXPECT_EQ(keys.CurrentKeyNumber(), c.count);
    EXPECT_EQ(stored(), c.storedAfter);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(keys.HasKeyLeft(), c.count > 0);
    EXPECT_EQ(keys.canOpenChestRoom(), c.count >= 3);
    // An empty log means the row doesn't look at the logs, not that nothing was logged.
    if (!c.log.empty()) {
      EXPECT_EQ(logs.count(c.log), 1);
    }
    scenes().destroy(&keys.gameObject());
    // listener_ remembers the newest id only; a listener left from this row would make the next
    // row's events count twice.
    TR_KeyManager::OnKeyUsedEvent.removeAll();
    frames(1);
  }
}

TEST_F(KeyManagerTest, SavingWritesTheCountInMemory) {
  TR_KeyManager& keys = start(0);
  keys.AddKey(2);
  EXPECT_EQ(stored(), 0);
  keys.SaveKeyCount();
  EXPECT_EQ(stored(), 2);
}

TEST_F(KeyManagerTest, AStoredCountOutsideTheRangeReadsAsTheNearestEnd) {
  // Stored -4 reads as 0 and 99 as 3. The logs are cleared after each value, so the second has to
  // produce a line of its own.
  for (const auto& [value, expected] : std::vector<std::pair<int, int>>{{-4, 0}, {99, 3}}) {
    TR_KeyManager& keys = start(value);
    EXPECT_EQ(keys.CurrentKeyNumber(), expected) << value;
    EXPECT_TRUE(logs.contains(TR_KeyManager::CURRENT_TREASURE_KEY_NUMBER_KEY)) << "one line names the key";
    scenes().destroy(&keys.gameObject());
    TR_KeyManager::OnKeyUsedEvent.removeAll();
    frames(1);
    logs.clear();
  }
}

}  // namespace
