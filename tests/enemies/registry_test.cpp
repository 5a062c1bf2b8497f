// The registry with its enemies: arrivals at the base against a real game controller,
// endless batches on the spawn plane, the dance of a lost fight and the look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "enemies/EnemyModel.h"
#include "enemies_fixture.h"
#include "flow/GameManager_Game.h"
#include "platform/storage.h"
#include "platform/ui.h"

namespace {

using enemiestest::EnemiesTest;

class ArrivalTest : public enemiestest::FightTest {
 protected:
  // Bounded: every enemy gone, or 30 s of game time.
  void walkUntilNoneLeft() {
    for (int i = 0; i < 60 && !registry->listEnnemies.empty(); ++i) seconds(0.5);
    ASSERT_TRUE(registry->listEnnemies.empty());
  }
};

// At level 3 each enemy has 40 x 3 = 120 life. The nearer one arrives while the other still walks,
// so it strikes: 200 - 120 = 80. The farther one leaves the registry empty, which wins the fight
// before its blow, so 80 stays.
TEST_F(ArrivalTest, AnArrivalTakesTheFullMaximumLifeAndTheLastOneStillWins) {
  startFight(200);
  EnemyBehaviour* first = spawn({0.5f, 0.f, 6.f}, 3, 40.f, 10.f);
  first->GetHit(115.f);  // down to 5 of 120
  spawn({-0.5f, 0.f, 16.f}, 3, 40.f, 10.f);
  for (int i = 0; i < 40 && registry->listEnnemies.size() > 1; ++i) seconds(0.25);
  ASSERT_EQ(registry->listEnnemies.size(), 1u);
  EXPECT_EQ(gm->currentLifeCount, 80) << "120 taken, not the 5 left";
  EXPECT_FALSE(gm->gameEND);

  walkUntilNoneLeft();
  EXPECT_TRUE(gm->gameEND);
  EXPECT_EQ(gm->currentLifeCount, 80) << "the wave was won before the last one struck";
  EXPECT_EQ(registry->countDeadEnemy, 2);
  EXPECT_EQ(registry->countEnemyKilled, 0);
  EXPECT_FLOAT_EQ(coins->TMPCurrency, 0.f) << "arrivals pay nothing";
  seconds(1.2);
  EXPECT_EQ(gm->CurrentGameState, GameState::LEVEL_SUCCESS);
}

// 120 against 100 would empty the base. The enemy is the only one, so its leaving wins first and
// the base keeps all its life.
TEST_F(ArrivalTest, ALoneEnemyStrongerThanTheBaseArrivingLastIsNoDefeat) {
  startFight(100);
  spawn({0.f, 0.f, 10.f}, 3, 40.f, 10.f);  // takes 120
  walkUntilNoneLeft();
  EXPECT_EQ(gm->currentLifeCount, 100);
  seconds(1.2);
  EXPECT_EQ(gm->CurrentGameState, GameState::LEVEL_SUCCESS);
}

// The striker starts nearest, so it ends the fight while the three at z 12 are still on the road.
// The registry's list is empty once the fight is lost, so the test keeps its own pointers to them.
TEST_F(ArrivalTest, ALostFightSetsTheLivingDancingWhereTheyStand) {
  startFight(50);
  std::vector<EnemyBehaviour*> living;
  for (float x : {-1.f, 0.f, 2.f}) living.push_back(spawn({x, 0.f, 12.f}, 1, 20.f, 1.f));
  EnemyBehaviour* dead = spawn({1.f, 0.f, 20.f}, 1, 20.f, 1.f);
  const mb::Ref<EnemyBehaviour> striker = spawn({0.f, 0.f, 4.f}, 3, 40.f, 1.f);  // 120 against 50
  bool killed = false;
  for (int i = 0; i < 600 && !gm->gameEND; ++i) {
    // Killed just before the base falls, so its body still lies there.
    if (!killed && striker && striker->distanceToEnd < 2.f) {
      dead->GetHit(100.f);
      killed = true;
    }
    frames(1);
  }
  ASSERT_TRUE(killed);
  ASSERT_TRUE(gm->gameEND);
  frames(1);
  EXPECT_FALSE(striker);  // it struck and went
  EXPECT_TRUE(registry->listEnnemies.empty());
  EXPECT_EQ(registry->countEnemyKilled, 1) << "the dance counts no kill";
  std::vector<glm::vec3> where;
  for (EnemyBehaviour* e : living) {
    EXPECT_EQ(e->current_State, EnemyBehaviour::State::WIN);
    EXPECT_FALSE(e->lifeBar->gameObject().activeSelf());
    where.push_back(e->transform().position());
  }
  EXPECT_EQ(dead->current_State, EnemyBehaviour::State::DEAD);
  seconds(1);
  for (size_t i = 0; i < living.size(); ++i) {
    EXPECT_LT(glm::distance(living[i]->transform().position(), where[i]), 0.05f) << i;
    // Only the first five letters are compared, so any state whose name begins with dance will do.
    EXPECT_EQ(living[i]->anim->currentState().substr(0, 5), "dance") << i;
  }
  EXPECT_EQ(gm->CurrentGameState, GameState::GAME_OVER);
}

// Spawn puts countlvl enemies in front at lvlUnit and the rest, countSpawn - countlvl but not
// below 0, behind at one level less. So 5/2/3 gives 2 at level 3 and 3 at level 2, while 1/3/2
// gives 3 in front and none behind.
TEST_F(EnemiesTest, EndlessBatchesStandBehindTheSpawnPlaneTheWeakerFurtherBack) {
  struct Case {
    int countSpawn, countlvl, lvlUnit;
    int front, back;          // enemies 2.5 and 5 behind the plane
    int frontLevel, backLevel;
    bool overflow;
  };
  // The game scene's life levels; past the top, both parts are at it.
  const int top = static_cast<int>(registry->matLife.size());
  // Levels stay between 1 and top. Asking top + 1 puts the front at top, the back at top + 1 - 1 =
  // top, and makes Spawn return true; asking 1 would put the back at 0, which is held at 1.
  const Case cases[] = {{5, 2, 3, 2, 3, 3, 2, false}, {5, 2, top + 1, 2, 3, top, top, true},
                        {1, 3, 2, 3, 0, 2, 1, false}, {4, 2, 1, 2, 2, 1, 1, false}};
  const glm::vec3 centre = registry->SpawnMesh->transform().position();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.countSpawn << "/" << c.countlvl << "/" << c.lvlUnit);
    // Empties the list so that index 0 is the first enemy of this batch; the checks below rely on
    // the front part being registered before the back.
    registry->listEnnemies.clear();
    EXPECT_EQ(registry->Spawn(c.countSpawn, c.countlvl, c.lvlUnit), c.overflow);
    ASSERT_EQ(registry->listEnnemies.size(), static_cast<size_t>(c.front + c.back));
    std::set<std::pair<float, float>> spots;
    for (size_t i = 0; i < registry->listEnnemies.size(); ++i) {
      const EnemyBehaviour& e = *registry->listEnnemies[i];
      const glm::vec3 p = e.transform().position();
      const bool front = static_cast<int>(i) < c.front;
      // Behind means toward +z, away from the base. With the plane's centre at z 0, the front part
      // would lie from 0.5 to 4.5 and the back from 3 to 7, so the two bands overlap.
      const float behind = front ? 2.5f : 5.f;
      // The plane is 6 across and 4 deep.
      EXPECT_GE(p.z, centre.z - 2.f + behind - 1e-3f);
      EXPECT_LE(p.z, centre.z + 2.f + behind + 1e-3f);
      EXPECT_LE(std::abs(p.x - centre.x), 3.f + 1e-3f);
      EXPECT_EQ(e.lifeLevelInit, front ? c.frontLevel : c.backLevel);
      EXPECT_FLOAT_EQ(e.lifePointMax, 20.f * static_cast<float>(e.lifeLevelInit));
      // Equal points fall together in the set, so a repeated spot would leave it smaller than the
      // list.
      spots.insert({p.x, p.z});
    }
    EXPECT_EQ(spots.size(), registry->listEnnemies.size()) << "a fresh point for each";
  }
}

// The best is 1, and only passing it counts: the first kill equals it, the second sets
// alreadyReachBest.
TEST_F(EnemiesTest, TheKillCounterCountsKillsOnlyAndPulses) {
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "HUD");
  mb::Text* label = mb::ui::create(scenes(), "Kills", canvas)->addComponent<mb::Text>();
  registry->textCountKills = label;
  registry->maxKillEndLess = 1;
  std::vector<EnemyBehaviour*> wave;
  for (int i = 0; i < 3; ++i) wave.push_back(spawn({static_cast<float>(i), 0.f, 30.f}, 1, 10.f, 1.f));
  wave[0]->GetHit(10.f);
  EXPECT_EQ(label->text, "歼敌数：1");
  EXPECT_FALSE(registry->alreadyReachBest) << "one kill only equals the best";
  frames(2);
  EXPECT_GT(label->transform().localScale().x, 1.f);
  frames(6);
  EXPECT_FLOAT_EQ(label->transform().localScale().x, 1.f);
  wave[1]->GetHit(10.f);
  EXPECT_EQ(label->text, "歼敌数：2");
  EXPECT_TRUE(registry->alreadyReachBest);
  // Leaving without a kill counts as gone, not as a kill.
  registry->UnRegister(*wave[2], false);
  EXPECT_EQ(label->text, "歼敌数：2");
  EXPECT_EQ(registry->countDeadEnemy, 3);
  EXPECT_EQ(registry->countEnemyKilled, 2);
}

// Here textCountKills stays unset, so the comparison with the best must run apart from writing the
// label.
TEST_F(EnemiesTest, PassingTheBestIsNotedWithoutACounterText) {
  registry->maxKillEndLess = 1;
  std::vector<EnemyBehaviour*> wave;
  for (int i = 0; i < 2; ++i) wave.push_back(spawn({static_cast<float>(i), 0.f, 30.f}, 1, 10.f, 1.f));
  wave[0]->GetHit(10.f);
  EXPECT_FALSE(registry->alreadyReachBest);
  wave[1]->GetHit(10.f);
  EXPECT_TRUE(registry->alreadyReachBest) << "the new-best sign is asked for even with no counter to write";
}

// A look-up that finds nothing logs an error; the materials and skins then give null, while the
// life colour, whose levels count from 1, falls back to the first one.
TEST_F(EnemiesTest, LookUpsReportWhatTheyLack) {
  EXPECT_EQ(registry->getMatOpti(EnemyBehaviour::Type::Big, 1), nullptr);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "No type : Big in dico"), 1);
  // Every kind but the boss (which builds its own model) has a default skin.
  EXPECT_EQ(registry->GetSkin(EnemyBehaviour::Type::BOSS), nullptr);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "ERROR : no skin basic of type : BOSS"), 1);
  EXPECT_EQ(registry->GetMaterialLife(0), registry->matLife.front());
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Soucis couleur enemy"), 1);

  EnemyBehaviour* e = spawn({0.f, 0.f, 30.f}, 2, 20.f, 1.f);
  // Init has already put the enemy in the registry, so this second call must be refused and the
  // list stay at 1.
  registry->Register(*e);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "AlreadyContain"), 1);
  EXPECT_EQ(registry->listEnnemies.size(), 1u);
  // Its figure wears the colour of its level.
  ASSERT_FALSE(e->skinnedModelRenderer.empty());
  EXPECT_EQ(e->skinnedModelRenderer.front()->tint(EnemyModel::Body), registry->GetMaterialLife(2));
}

TEST_F(EnemiesTest, SkinsListedTwiceKeepTheFirstAndAWorldRecoloursOnlyTheCampaign) {
  mb::GameObject* go = scenes().create("Registry");
  EnemiesManager* second = nullptr;
  {
    // Both entries must be in place before the manager reads them, so they are added inside the
    // scope. The duplicates are reported once it closes, without a frame run, and once per table:
    // campaign and endless.
    mb::SceneManager::BuildScope scope(scenes());
    second = go->addComponent<EnemiesManager>();
    EnemySkin red;
    red.skinColor = {1.f, 0.f, 0.f, 1.f};
    second->listSkinBasic.push_back({EnemyBehaviour::Type::Normal, MakeSkinEnemyTemplate(EnemySkin{})});
    second->listSkinBasic.push_back({EnemyBehaviour::Type::Normal, MakeSkinEnemyTemplate(red)});
  }
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Skin : Normal is multiple times in dico World"), 1);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Skin : Normal is multiple times in dicoEndless"), 1);
  EXPECT_EQ(second->GetSkin(EnemyBehaviour::Type::Normal)->record.skinColor, EnemySkin{}.skinColor);

  EnemySkin snow;
  snow.skinColor = {0.9f, 0.9f, 1.f, 1.f};
  // Replaces the campaign table only; the endless one still answers with the default skin listed
  // first.
  second->SetDicoSkin({{EnemyBehaviour::Type::Normal, snow}});
  EXPECT_EQ(second->GetSkin(EnemyBehaviour::Type::Normal)->record.skinColor, snow.skinColor);
  EXPECT_EQ(second->GetSkinEndless(EnemyBehaviour::Type::Normal)->record.skinColor, EnemySkin{}.skinColor);
  scenes().destroy(go);
  frames(1);
}

}  // namespace
