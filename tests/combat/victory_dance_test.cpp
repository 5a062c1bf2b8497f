// The victory dances on the soldier's and the hero's animators: each trigger takes every
// soldier (whatever it holds) and every hero model into its looping dance from any state, the
// weapon stays in the hand all through it, and readying for a fight ends a dance begun in the
// menu.
#include <string>
#include <vector>

#include "combat/SoldierRig.h"
#include "combat/VehicleRig.h"
#include "combat/VictoryDances.h"
#include "combat_fixture.h"
#include "hero/HeroSetup.h"
#include "hero/HeroSwap.h"
#include "hero/HeroSwapSetup.h"
#include "platform/animation.h"

namespace combattest {
namespace {

// Kept by hand: a weapon added to the game is covered by the test that loops over this list only
// once it is added here too.
const SoldierWeapon kWeapons[] = {SoldierWeapon::Rifle,        SoldierWeapon::Sniper,  SoldierWeapon::Bazooka,
                                  SoldierWeapon::Grenade,      SoldierWeapon::Minigun, SoldierWeapon::Pistol,
                                  SoldierWeapon::Flamethrower, SoldierWeapon::RayGun,  SoldierWeapon::Remote};

// Builds soldiers and measures the gap between hand and weapon. The tests compare the gap in the
// moving pose with the gap in the model as built, so a weapon that slips shows up as a difference.
class VictoryDanceTest : public CombatTest {
 protected:
  mb::Animator* Soldier(SoldierWeapon weapon, int level = 3) {
    mb::GameObject* figure = SoldierRig::build(scenes(), weapon, level, {0.3f, 0.5f, 0.3f, 1.f});
    // One frame runs before the animator is handed out, so callers get a figure that has already
    // been updated once.
    frames(1);
    return figure->getComponent<mb::Animator>();
  }
  // Where the right hand holds the weapon, and the grip the weapon hangs from, in the world.
  static float HandToGrip(mb::Animator& a, int level) {
    // A higher level widens the figure by 6 percent a step: 1.0 at level 1, 1.24 at level 5, 1.3
    // at level 6. Only the shoulder's sideways offset grows with it, so at level 6 the hand lies
    // 0.2 - 0.338 = -0.138 across from the arm's origin. These figures mirror the rig's
    // proportions and have to change along with them.
    const float bulk = 1.f + 0.06f * static_cast<float>(level - 1);
    const glm::vec3 handInArm = glm::vec3(0.2f, 0.6f, 0.22f) - glm::vec3(0.26f * bulk, 0.8f, 0.f);
    return glm::distance(a.bone("armR")->transformPoint(handInArm), a.bone("weapon")->position());
  }
  // The same in the model as built: the grip sits 6 cm behind the hand (times the figure's scale).
  static float HandToGripAsBuilt(float scale = 1.f) {
    // The offset is 0.02 up and 0.06 back, a distance of about 0.063, or about 0.082 for a figure
    // 1.3 times as tall.
    return scale * glm::distance(glm::vec3(0.2f, 0.62f, 0.16f), glm::vec3(0.2f, 0.6f, 0.22f));
  }
};

TEST_F(VictoryDanceTest, BothSoldierControllersOfferEveryDanceAsALoopingStateWithItsTrigger) {
  const auto triggers = victory_dances::Triggers();
  const std::vector<std::string_view> expected{"Victory_Cheer", "Victory_Dance", "Victory_Jump",
                                               "Victory_Spin"};
  // Comparing whole vectors fixes the order of the triggers as well as their names.
  EXPECT_EQ(triggers, expected);
  for (const auto& controller : {SoldierRig::controller(), SoldierRig::throwerController()}) {
    SCOPED_TRACE(controller->name);
    for (std::string_view t : triggers) {
      // A missing state gives a negative index. It is checked before the cast to size_t, which
      // would turn it into a huge index.
      const int state = controller->stateIndex(t);
      ASSERT_GE(state, 0) << t;
      const auto& clip = controller->states[static_cast<size_t>(state)].clip;
      ASSERT_TRUE(clip);
      EXPECT_TRUE(clip->loop) << "the party lasts while the fight is won";
      const int p = controller->parameterIndex(t);
      ASSERT_GE(p, 0) << t;
      EXPECT_EQ(controller->parameters[static_cast<size_t>(p)].type, mb::AnimatorParameterType::Trigger);
    }
  }
  // The handles themselves are compared, so asking by weapon must give back the shared controller
  // and not a fresh copy.
  EXPECT_EQ(SoldierRig::controller(SoldierWeapon::Grenade), SoldierRig::throwerController());
  EXPECT_EQ(SoldierRig::controller(SoldierWeapon::Rifle), SoldierRig::controller());
  EXPECT_EQ(victory_dances::Clip("Victory_Moonwalk"), nullptr);
}

TEST_F(VictoryDanceTest, EveryTriggerStartsItsDanceOnEverySoldierAndTheWeaponStaysInHand) {
  for (SoldierWeapon weapon : kWeapons)
    for (std::string_view dance : victory_dances::Triggers()) {
      SCOPED_TRACE(std::string(dance) + " holding weapon " + std::to_string(static_cast<int>(weapon)));
      // A slim and a bulky figure, because the shoulder moves outward with the level and the
      // hand's place in the arm with it.
      for (int level : {1, 6}) {
        mb::Animator* a = Soldier(weapon, level);
        const float atRest = HandToGripAsBuilt();
        a->setTrigger(dance);
        frames(1);
        EXPECT_EQ(a->currentState(), dance);
        const glm::quat chestAtRest = a->bone("hips")->localRotation();
        // The largest deviation over all frames is kept, so a slip of a single frame in mid-dance
        // is caught as well.
        float worst = 0.f;
        bool moved = false;
        // Three seconds: past the fade, through a whole loop of every dance and into the next.
        for (int f = 0; f < 180; ++f) {
          frames(1);
          worst = std::max(worst, std::abs(HandToGrip(*a, level) - atRest));
          // Either sign of movement is enough: the hips shift by more than 3 cm, or they turn. The
          // dot product of two rotations is the cosine of half the angle between them, so 0.99
          // stands for a turn of about 16 degrees. The absolute value is needed because a
          // quaternion and its negative are the same rotation.
          moved = moved || glm::length(a->bone("hips")->localPosition()) > 0.03f ||
                  std::abs(glm::dot(a->bone("hips")->localRotation(), chestAtRest)) < 0.99f;
        }
        EXPECT_EQ(a->currentState(), dance) << "still dancing";
        EXPECT_GE(a->playCount(), 2) << "it loops";
        EXPECT_TRUE(moved) << "the body moves: a bounce, a sway, a jump or a turn";
        EXPECT_LT(worst, 0.012f) << "the weapon left the hand at level " << level;
        // Nine weapons, four dances and two levels make 72 figures, so each is removed before the
        // next is built.
        scenes().destroy(&a->gameObject());
        frames(1);
      }
    }
}

TEST_F(VictoryDanceTest, ADanceStartsFromWhateverTheSoldierIsDoing) {
  struct From {
    const char* state;
    void (*reach)(mb::Animator&);
  };
  // Each entry brings the soldier into its state through the animator's parameters, as the game
  // would. Idle needs nothing, and die shows that even a fallen soldier can be made to dance.
  const From froms[] = {
      {"idle", [](mb::Animator&) {}},
      {"run", [](mb::Animator& a) { a.setBool("Moving", true); }},
      {"aim", [](mb::Animator& a) { a.setBool("Aim", true); }},
      {"throw", [](mb::Animator& a) { a.setTrigger("Throw"); }},
      {"die", [](mb::Animator& a) { a.setTrigger("Die"); }},
  };
  for (const From& from : froms)
    for (std::string_view dance : victory_dances::Triggers()) {
      SCOPED_TRACE(std::string(from.state) + " into " + std::string(dance));
      // The grenade soldier runs on the thrower's controller, which has the throw state one of the
      // entries starts from.
      mb::Animator* a = Soldier(SoldierWeapon::Grenade);
      from.reach(*a);
      // Six frames must be enough to enter the state and, for the throw, few enough not to have
      // left it again. The assertion below guards both.
      frames(6);
      ASSERT_EQ(a->currentState(), from.state);
      a->setTrigger(dance);
      frames(2);
      EXPECT_EQ(a->currentState(), dance);
      scenes().destroy(&a->gameObject());
      frames(1);
    }
}

TEST_F(VictoryDanceTest, EveryHeroModelDancesWithItsWeaponInHand) {
  HeroRecord record;
  record.rangeInit = 14.f;
  record.damageInit = 12.f;
  record.modes = {{"Rifle", 10.f, 14.f}, {"Gun", 8.f, 12.f}, {"Bazooka", 20.f, 9.f}};
  HeroSwap* hero = CreateHeroSwap(scenes(), nullptr, record);
  frames(1);
  hero->ReadyToFight();
  frames(2);
  // Pairs the member function that picks a weapon with the member holding that weapon's animator,
  // so one loop can go through all three models.
  struct Model {
    const char* name;
    void (HeroSwap::*choose)();
    HeroSwap::WeaponSet HeroSwap::*set;
  };
  const Model models[] = {{"rifle", &HeroSwap::SwitchToRifle, &HeroSwap::rifle},
                          {"gun", &HeroSwap::SwitchToGun, &HeroSwap::gun},
                          {"bazooka", &HeroSwap::SwitchToBazooka, &HeroSwap::bazooka}};
  for (const Model& m : models)
    for (std::string_view dance : victory_dances::Triggers()) {
      SCOPED_TRACE(std::string(m.name) + " " + std::string(dance));
      (hero->*m.choose)();
      frames(40);  // the new model's pop-in is over
      mb::Animator* a = (hero->*m.set).animator.get();
      ASSERT_TRUE(a);
      ASSERT_TRUE(a->gameObject().activeInHierarchy()) << "the model in hand";
      const float atRest = HandToGripAsBuilt(1.3f);
      a->setTrigger(dance);
      frames(30);
      EXPECT_EQ(a->currentState(), dance);
      // The hero is measured as a level 5 figure, which sets the shoulder width used in the
      // comparison. The tolerance grows with the figure's height.
      EXPECT_LT(std::abs(HandToGrip(*a, 5) - atRest), 0.012f * 1.3f) << "the hero stands 1.3 times as tall";
      // The same animator takes the next dance, so this one has to be over first. Twenty frames, a
      // third of a second, let the fade finish.
      victory_dances::Stop(*a);
      frames(20);
      EXPECT_FALSE(victory_dances::IsDancing(*a));
    }
  // The older single-weapon hero shares the soldier's controller.
  Hero* plain = CreateHero(scenes(), nullptr, record, nullptr);
  frames(1);
  mb::Animator* a = plain->gameObject().getComponentInChildren<mb::Animator>();
  ASSERT_TRUE(a);
  a->setTrigger("Victory_Spin");
  frames(3);
  EXPECT_EQ(a->currentState(), "Victory_Spin");
}

TEST_F(VictoryDanceTest, TheTankTooHasAPartyForEveryTriggerAndParksWhenTheFightStarts) {
  for (std::string_view dance : victory_dances::Triggers()) {
    SCOPED_TRACE(std::string(dance));
    mb::GameObject* tank = VehicleRig::build(scenes(), {0.3f, 0.5f, 0.3f, 1.f});
    frames(1);
    auto* a = tank->getComponent<mb::Animator>();
    a->setTrigger(dance);
    frames(40);
    EXPECT_EQ(a->currentState(), dance);
    EXPECT_TRUE(victory_dances::IsDancing(*a));
    victory_dances::Stop(*a);
    frames(20);
    EXPECT_EQ(a->currentState(), "parked");
    scenes().destroy(tank);
    frames(1);
  }
  EXPECT_EQ(logs.count(mb::LogLevel::Warning, ""), 0) << "no trigger the tank does not know";
}

TEST_F(VictoryDanceTest, ReadyingForTheFightEndsADanceFromTheMenuAndForgetsOneNotYetStarted) {
  RecordingUnit* unit = Shooter();
  mb::Animator* dancing = Soldier(SoldierWeapon::Rifle);
  mb::Animator* asleep = Soldier(SoldierWeapon::Pistol);
  unit->anim.emplace_back(dancing);
  unit->anim.emplace_back(asleep);
  dancing->setTrigger("Victory_Dance");
  frames(10);
  ASSERT_EQ(dancing->currentState(), "Victory_Dance");
  // A trigger set while the model was hidden waits in the animator.
  asleep->gameObject().setActive(false);
  asleep->setTrigger("Victory_Jump");
  frames(2);
  // Has to do two things: end the dance that is playing, and drop the trigger still waiting in the
  // hidden model. If it did only the first, the pistol soldier would start its jump as soon as it
  // is shown again.
  unit->ReadyToFight();
  asleep->gameObject().setActive(true);
  // Half a second, enough for both soldiers to fade into the aim pose.
  frames(30);
  EXPECT_EQ(dancing->currentState(), "aim");
  EXPECT_EQ(asleep->currentState(), "aim");
  EXPECT_FALSE(asleep->getBool("Victory_Jump"));
  // A dance once the fight is under way (the win) keeps going with the aim still raised.
  dancing->setTrigger("Victory_Cheer");
  frames(180);
  EXPECT_EQ(dancing->currentState(), "Victory_Cheer");
  EXPECT_TRUE(dancing->getBool("Aim"));
}

}  // namespace
}  // namespace combattest
