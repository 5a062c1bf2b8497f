// The game's side of interstitials: asked for by placement, shown only at the levels the ad
// service picks.
#include <gtest/gtest.h>

#include "flow/LevelManager.h"
#include "monetization/NativeAdManger.h"
#include "platform/publisher.h"
#include "platform/storage.h"
#include "support/engine_fixture.h"

namespace {

// Asks for an interstitial at chosen levels and checks whether the ad service ends up showing one.
// SetUp keeps a copy of the shared publisher settings before changing them, and TearDown puts that
// copy back so later tests do not inherit the changes. The level is stored first and a
// LevelManager built afterwards, because the ad request depends on the level that manager has
// loaded.
class NativeAdTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    mb::PublisherSettings s = mb::CoreService::settings();
    saved = s;
    s.interstitialFromLevel = 3;
    s.interstitialEveryLevels = 2;
    s.ads = "ready";
    mb::CoreService::configure(s);
  }
  void TearDown() override {
    mb::AdService::close();
    mb::CoreService::configure(saved);
  }
  mb::PublisherSettings saved;
};

TEST_F(NativeAdTest, AnInterstitialShowsOnlyAtTheLevelsTheServicePicks) {
  struct Case {
    int level;
    bool shown;
  };
  // With a start at 3 and a step of 2, level 2 is too early, 3 is the first hit, 4 falls between,
  // and 5 is 3 + 2.
  for (const Case c : {Case{2, false}, Case{3, true}, Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.level);
    logs.clear();
    mb::PlayerPrefs::SetInt("LM_CurrentLevel", c.level);
    mb::GameObject* go = scenes().create("LevelManager");
    go->addComponent<LevelManager>();
    ASSERT_EQ(LevelManager::Instance->CurrentLevelIndex, c.level);
    NativeAdManger::Instance()->OpenPlaqueAd("level_win", 0.f);
    EXPECT_EQ(logs.count("<color=#21FF16><b>OPEN PlaqueAD:: </b></color>level_win"), 1);
    EXPECT_EQ(mb::AdService::showing(), c.shown);
    EXPECT_EQ(logs.count("当前插屏，不显示"), c.shown ? 0 : 1);
    mb::AdService::close();
    scenes().destroy(go);
    frames(2);
  }
}

TEST_F(NativeAdTest, WithoutAProgressionTheLevelIsZeroAndNothingShows) {
  NativeAdManger::Instance()->OpenPlaqueAd("level_fail", 0.f);
  EXPECT_FALSE(mb::AdService::showing());
  EXPECT_EQ(logs.count("当前插屏，不显示"), 1);
}

}  // namespace
