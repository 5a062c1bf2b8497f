// The fight display on the real game scene: what kills do to it in an endless run (the
// counter, the new-best sign) and in a normal fight (the wave gauge, the nuke's charge).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/GameTuning.h"
#include "flow/LevelManager_IDLE.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/UIController.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

Gameplay_PANEL* fightPanel() {
  UIController* ui = UIController::Instance.get();
  return ui ? ui->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY) : nullptr;
}

bool shown(const mb::Ref<mb::GameObject>& go) { return go && go->activeInHierarchy(); }

class FightKillsTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
  GameTuning tuning = LoadGameTuning();
};

TEST_F(FightKillsTest, EndlessKillsMoveTheCounterAndPassingTheBestShowsTheSign) {
  constexpr int kBest = 3;
  mb::test::storeReturningPlayer(dir.path(), tuning.lvlUnlockEndLess);
  mb::test::storeInts(dir.path(), {{LevelManager_IDLE::Key_BestScoreENDLESS, kBest}});
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\nclick mode-endless\nwait 0.5\nclick endless\nwait 2\n");
  ASSERT_EQ(s["mode"], "Endless");
  ASSERT_EQ(s["state"], "IN_GAME");
  Gameplay_PANEL* fight = fightPanel();
  ASSERT_NE(fight, nullptr);
  ASSERT_TRUE(fight->textCountKills);
  EXPECT_TRUE(shown(fight->countKillsObj)) << "the counter replaces the wave gauge";
  EXPECT_EQ(fight->textCountKills->text, "歼敌数：0");
  EXPECT_FALSE(shown(fight->bestTextObj));

  // Clear the field (developer key) as batches walk in, until the kills pass the best.
  int kills = 0;
  for (int i = 0; i < 12 && kills <= kBest; ++i) {
    s = play.state("key M\nwait 3\n");
    ASSERT_EQ(s["state"], "IN_GAME") << "the base still stands";
    kills = s["kills"].get<int>();
    EXPECT_EQ(fight->textCountKills->text, "歼敌数：" + std::to_string(kills));
    EXPECT_EQ(shown(fight->bestTextObj), kills > kBest) << kills << " kills against a best of " << kBest;
  }
  ASSERT_GT(kills, kBest);
}

TEST_F(FightKillsTest, NormalFightKillsEmptyTheGaugeAndChargeTheNuke) {
  mb::test::storeReturningPlayer(dir.path(), tuning.lvlTutoNuke + 1);
  PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\nclick start\nwait 2\n");
  ASSERT_EQ(s["mode"], "Normal");
  ASSERT_EQ(s["state"], "IN_GAME");
  Gameplay_PANEL* fight = fightPanel();
  ASSERT_NE(fight, nullptr);
  EXPECT_TRUE(shown(fight->jaugeOBJ));
  EXPECT_FALSE(shown(fight->countKillsObj)) << "no kill counter in a normal fight";
  ASSERT_TRUE(fight->nukeButton && fight->nukeButton->gameObject().activeInHierarchy())
      << "past the nuke tutorial";
  ASSERT_GT(s["enemies"].get<int>(), 0);
  const float gaugeBefore = fight->fillJauge->fillAmount;
  const float chargeBefore = fight->fillNuke->fillAmount;
  EXPECT_FLOAT_EQ(gaugeBefore, 1.f);

  // The first enemies on the field are removed; the wave goes on with the rest.
  s = play.state("key M\nwait 1\n");
  const int kills = s["kills"].get<int>();
  ASSERT_GT(kills, 0);
  EXPECT_EQ(fight->currentKillUnit, std::min(kills, fight->maxNeeded)) << "every kill charges the nuke";
  EXPECT_LT(fight->fillNuke->fillAmount, chargeBefore);
  EXPECT_LT(fight->fillJauge->fillAmount, gaugeBefore) << "the gauge empties as enemies go";
  // No endless best is stored, so these kills pass it; its marker is the endless run's alone.
  EXPECT_FALSE(shown(fight->bestTextObj)) << "a normal fight shows no new endless best";
}

}  // namespace
