// The end of the run reaches every live component once.
#include <gtest/gtest.h>

#include "app/session.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

struct QuitListener : mb::Component {
  static inline int heard = 0;
  void OnApplicationQuit() override { ++heard; }
};

class ApplicationQuitTest : public mb::test::EngineTest {
 protected:
  void SetUp() override { QuitListener::heard = 0; }
};

TEST_F(ApplicationQuitTest, EveryWokenComponentHearsItOnceAndNoMore) {
  scenes().create("a")->addComponent<QuitListener>();
  mb::GameObject* inactive = scenes().create("b");
  inactive->setActive(false);
  inactive->addComponent<QuitListener>();  // never woke: nothing to save
  mb::GameObject* gone = scenes().create("c");
  gone->addComponent<QuitListener>();
  scenes().destroy(gone);  // on its way out this frame
  mb::GameObject* child = scenes().create("d", &scenes().create("parent")->transform());
  child->addComponent<QuitListener>();

  scenes().applicationQuit();
  EXPECT_EQ(QuitListener::heard, 2);
  EXPECT_TRUE(scenes().quitting());
  scenes().applicationQuit();
  EXPECT_EQ(QuitListener::heard, 2);
}

TEST_F(ApplicationQuitTest, TheSessionTellsTheGameSceneWhenItEnds) {
  mb::test::TempDir dir("mb-quit");
  mb::app::SessionConfig config;
  config.dataDir = dir.path();
  {
    mb::app::Session session(config);
    session.start();
    session.frame(mb::app::Session::kHeadlessFrameTime);
    session.engine().scenes().create("listener")->addComponent<QuitListener>();
    session.quit();
    EXPECT_EQ(QuitListener::heard, 1);
  }  // the destructor's call adds nothing
  EXPECT_EQ(QuitListener::heard, 1);
  {
    mb::app::Session session(config);
    session.start();
    session.engine().scenes().create("listener")->addComponent<QuitListener>();
  }  // a run that ends without saying so still tells it
  EXPECT_EQ(QuitListener::heard, 2);
}

}  // namespace
