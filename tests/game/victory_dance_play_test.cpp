// The victory dances on the army and the hero of the real game scene: a dance set in the menu
// (as the shop previews one) plays on every soldier and the hero, the fight's start ends it so
// they aim, and after a won fight the army dances on while the result screen shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "combat/Unit.h"
#include "combat/VictoryDances.h"
#include "hero/Hero.h"
#include "platform/animation.h"
#include "play.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace game_test {
namespace {

// Pistol, rifle, grenadier, bazooka: every way a soldier holds its weapon.
constexpr int kSquad[] = {0, 1, 3, 4};

void PrepareSquad(const std::filesystem::path& dir) {
  mb::test::storeInts(dir, {{"FirstLaunchGame", 1},
                            {"TutoMenu", 1},
                            {"TutoMenu_2", 1},
                            {"TutoGamePlay_2", 1},
                            {"FirstTimeUpgade", 1},
                            {"LM_CurrentLevel", 4}});
  mb::test::storeArmy(dir, kSquad);
}

// The animators of the soldiers standing on the field, then the hero's.
std::vector<mb::Animator*> Dancers(mb::SceneManager& scenes) {
  std::vector<mb::Animator*> out;
  for (Unit* unit : scenes.findObjectsOfType<Unit>())
    if (!unit->Dead && unit->tileOnIt)
      for (auto& a : unit->anim)
        if (a) out.push_back(a.get());
  if (Hero* hero = Hero::instance.get())
    for (auto& a : hero->anim)
      if (a) out.push_back(a.get());
  return out;
}

TEST(VictoryDancePlayTest, TheArmyAndTheHeroDanceInTheMenuAimWhenTheFightStartsAndDanceOnAWin) {
  mb::test::TempDir dir;
  PrepareSquad(dir.path());
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  mb::SceneManager& scenes = play.session().engine().scenes();
  std::vector<mb::Animator*> dancers = Dancers(scenes);
  ASSERT_EQ(dancers.size(), std::size(kSquad) + 1) << "four soldiers and the hero";

  const auto dances = victory_dances::Triggers();
  for (size_t i = 0; i < dancers.size(); ++i) dancers[i]->setTrigger(dances[i % dances.size()]);
  play.run("wait 0.5\n");
  for (size_t i = 0; i < dancers.size(); ++i)
    EXPECT_EQ(dancers[i]->currentState(), dances[i % dances.size()])
        << dancers[i]->gameObject().name() << " " << i;

  s = play.run("click start\nwait 2\nstate\n").at(0);
  ASSERT_EQ(s["state"], "IN_GAME");
  dancers = Dancers(scenes);
  for (mb::Animator* a : dancers) {
    EXPECT_FALSE(victory_dances::IsDancing(*a)) << "the fight starts with everyone at their weapon";
    EXPECT_EQ(a->currentState(), "aim");
  }

  s = play.run("key M\nwait 3\nstate\n").at(0);
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  dancers = Dancers(scenes);
  ASSERT_FALSE(dancers.empty());
  for (mb::Animator* a : dancers) a->setTrigger("Victory_Jump");
  play.run("wait 3\n");
  for (mb::Animator* a : dancers) {
    EXPECT_EQ(a->currentState(), "Victory_Jump") << "still dancing while the fight is won";
    EXPECT_GE(a->playCount(), 3);
  }
}

}  // namespace
}  // namespace game_test
