#include <gtest/gtest.h>

#include "settings/SceneSingleton.h"
#include "settings/SingletonComponent.h"
#include "support/engine_fixture.h"

namespace {

using mb::LogLevel;

// The class passes itself as the template argument, so it gets its own instance and its own name
// in the log messages.
class ShopManagerStandIn : public SceneSingleton<ShopManagerStandIn> {};

class AdManagerStandIn : public SingletonComponent<AdManagerStandIn> {
 public:
  // Counts the calls of the creation hook. It is static and outlives each test, so the fixture's
  // SetUp sets it back to zero.
  static inline int hooks = 0;

 protected:
  void OnInstanceCreated() override { ++hooks; }
};

class SingletonTest : public mb::test::EngineTest {
 protected:
  void SetUp() override { AdManagerStandIn::hooks = 0; }
};

TEST_F(SingletonTest, SceneSingletonMakesAHiddenHolderWhenTheSceneHasNone) {
  ShopManagerStandIn* made = ShopManagerStandIn::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->gameObject().hidden());
  EXPECT_EQ(made->gameObject().name(), "");
  EXPECT_EQ(ShopManagerStandIn::Instance(), made) << "remembered";
}

TEST_F(SingletonTest, SceneSingletonTakesTheFirstActiveOneAndComplainsAboutMore) {
  scenes().registerScene("Game", [](mb::SceneManager& s) {
    mb::GameObject* off = s.create("inactive");
    // The inactive object comes first on purpose: a search by creation order alone would return
    // it.
    off->setActive(false);
    off->addComponent<ShopManagerStandIn>();
    s.create("first")->addComponent<ShopManagerStandIn>();
    s.create("second")->addComponent<ShopManagerStandIn>();
  });
  scenes().loadSceneNow("Game");
  ShopManagerStandIn* inst = ShopManagerStandIn::Instance();
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->gameObject().name(), "first");
  EXPECT_EQ(logs.count(LogLevel::Error, "There is more than one ShopManagerStandIn in the scene."), 1);

  // After a reload the old one is gone: the accessor finds the new scene's first.
  scenes().reloadScene();
  // reloadScene, unlike loadSceneNow, is given a frame before the new scene is looked at.
  frames(1);
  ShopManagerStandIn* again = ShopManagerStandIn::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, inst);
  EXPECT_EQ(again->gameObject().name(), "first");
}

TEST_F(SingletonTest, SecondSingletonComponentRemovesItselfAndKeepsTheFirst) {
  mb::GameObject* a = scenes().create("AdsA");
  AdManagerStandIn* first = a->addComponent<AdManagerStandIn>();
  mb::GameObject* b = scenes().create("AdsB");
  // A Ref turns null when its component is destroyed. A raw pointer would dangle and could not be
  // tested after the frame below.
  mb::Ref<AdManagerStandIn> second(b->addComponent<AdManagerStandIn>());
  frames(1);
  EXPECT_FALSE(second) << "the newcomer's component is destroyed";
  EXPECT_NE(scenes().find("AdsB"), nullptr) << "but not its object";
  EXPECT_EQ(AdManagerStandIn::Instance(), first);
  // One, not two: the hook runs for the accepted instance and not for the newcomer.
  EXPECT_EQ(AdManagerStandIn::hooks, 1);
  EXPECT_TRUE(AdManagerStandIn::IsInstantiated());
}

TEST_F(SingletonTest, SingletonComponentCreatesANamedObjectAndCanOutliveTheScene) {
  scenes().registerScene("Game", [](mb::SceneManager&) {});
  scenes().loadSceneNow("Game");
  AdManagerStandIn* made = AdManagerStandIn::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "AdManagerStandIn");
  EXPECT_EQ(logs.count("Create singleton object: AdManagerStandIn"), 1);
  EXPECT_EQ(AdManagerStandIn::hooks, 1);

  // Without this call the reload below would destroy the object together with the rest of the
  // scene.
  made->KeepAcrossScenes();
  scenes().reloadScene();
  frames(1);
  EXPECT_EQ(AdManagerStandIn::Instance(), made);

  // Being kept across scenes doesn't protect it from an explicit destroy, and its end also clears
  // the registration.
  scenes().destroy(&made->gameObject());
  frames(1);
  EXPECT_FALSE(AdManagerStandIn::IsInstantiated());
}

// The game scene's builder creates the instance: its component wakes only once the scene is
// built, after CreateInstance has registered it, and it is still the instance that wakes.
TEST_F(SingletonTest, AnInstanceCreatedWhileTheSceneIsBuiltRunsItsHookOnce) {
  scenes().registerScene("Game", [](mb::SceneManager&) { AdManagerStandIn::CreateInstance(); });
  scenes().loadSceneNow("Game");
  frames(1);
  ASSERT_TRUE(AdManagerStandIn::IsInstantiated());
  EXPECT_EQ(AdManagerStandIn::hooks, 1);
  // The registered instance is static, so it is destroyed here while the engine still runs, and
  // the frame completes the destruction.
  scenes().destroy(&AdManagerStandIn::Instance()->gameObject());
  frames(1);
}

// A plain TEST, because the fixture would bring up an engine.
TEST(SingletonWithoutEngine, SingletonComponentReportsItCannotCreate) {
  mb::LogCapture logs;
  // A precondition: with an engine left over from elsewhere, CreateInstance would succeed and the
  // checks below would mean nothing.
  ASSERT_FALSE(mb::Engine::exists());
  EXPECT_EQ(AdManagerStandIn::CreateInstance(), nullptr);
  EXPECT_EQ(logs.count(LogLevel::Warning, "Can't find singleton object: AdManagerStandIn"), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "Can't create singleton object: AdManagerStandIn"), 1);
}

}  // namespace
