/*
 * Plays complete touch gestures through the engine's input and checks what the controller lifts
 * and what the field holds afterwards. The fixture sets up camera, floor, bin, controller and
 * hero; its helpers turn world points into screen points and run frames so that each touch is
 * processed. A gesture goes press, drag, release, and tests wait for animations to end before they
 * read positions. Case contents are compared as id, level and stars, with id -1 for an empty case.
 */
#include <functional>

#include "field/Controller.h"
#include "field_fixture.h"
#include "hero/Hero.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace fieldtest {
namespace {

// A camera above the base looking at a row of three cases, the bin to the right, the
// ground under them, the input controller and the hero.
class Carrying : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    catalogue({Kind(0, "Gun", "Buy", 1, 10, 3), Kind(1, "Rifle", "Buy", 1, 10, 3)});
    grid({Case(-2), Case(0), Case(2)});
    mb::GameObject* cam = scenes().create("Main Camera");
    camera = cam->addComponent<mb::Camera>();
    cam->transform().setPosition({0.f, 16.f, -8.f});
    // Aimed after the position is set, since the direction depends on where the camera stands.
    cam->transform().lookAt({0.f, 0.f, 0.f});
    mb::GameObject* floor = scenes().create("Floor");
    floor->setLayer(GameLayers::Floor);
    // The box is 0.2 high and centred at -0.1, so its top lies at y = 0, the height of the ground
    // points the tests touch.
    floor->transform().setPosition({0.f, -0.1f, 0.f});
    floor->addComponent<mb::BoxCollider>()->setSize({60.f, 0.2f, 60.f});
    bin = CreateBin(scenes());
    controller = scenes().create("Controller")->addComponent<Controller>();
    hero = scenes().create("Hero")->addComponent<Hero>();
    // Lets the new objects go through a frame before the first touch arrives.
    frames(1);
  }

  glm::vec2 screenOf(glm::vec3 world) const {
    const glm::vec3 s = camera->worldToScreenPoint(world);
    // The depth is dropped, as the pointer calls take a flat screen position.
    return {s.x, s.y};
  }
  glm::vec3 caseAt(int i) { return at(i).transform().position(); }
  // Presses on a unit's body (or any point of the world).
  void press(glm::vec3 world) {
    engine.input().pointerDown(screenOf(world));
    frames(1);
  }
  // A moment after the unit popped in, a press on its body.
  void pressUnit(int i) {
    seconds(0.25);
    press(caseAt(i) + glm::vec3(0.f, 0.75f, 0.f));
  }
  // Drags over the ground in small steps, then lets the unit catch up.
  void dragTo(glm::vec3 from, glm::vec3 to, const std::function<void()>& everyFrame = {}) {
    for (int step = 1; step <= 20; ++step) {
      // Step 1 is a twentieth of the way and step 20 lands exactly on the target.
      engine.input().pointerMoved(screenOf(glm::mix(from, to, static_cast<float>(step) / 20.f)));
      frames(1);
      if (everyFrame) everyFrame();
    }
    // The pointer rests during these frames while the unit closes the gap. The callback still
    // runs, so a change that comes late is seen too.
    for (int i = 0; i < 40; ++i) {
      frames(1);
      if (everyFrame) everyFrame();
    }
  }
  void releaseAt(glm::vec3 world) {
    engine.input().pointerUp(screenOf(world));
    frames(1);
  }
  void carry(int from, glm::vec3 to) {
    pressUnit(from);
    dragTo(caseAt(from), to);
    releaseAt(to);
    // Gives the drop animation time to end, so callers can check the final position at once.
    seconds(0.4);
  }

  mb::Camera* camera = nullptr;
  mb::GameObject* bin = nullptr;
  Controller* controller = nullptr;
  Hero* hero = nullptr;
};

TEST_F(Carrying, AUnitCarriedToAnEmptyCaseMovesThere) {
  field->SpawnUnit(0, 1, 1);
  // This reference turns empty when its unit is destroyed, unlike a raw pointer.
  mb::Ref<Unit> unit(unitAt(0));
  pressUnit(0);
  EXPECT_EQ(controller->characterPickUp.get(), unit.get());
  EXPECT_TRUE(unit->movingUnit);
  EXPECT_FALSE(unit->canShoot);
  seconds(0.3);
  EXPECT_NEAR(unit->models[0]->localPosition().y, 2.f, 1e-3f) << "the soldier is lifted";

  dragTo(caseAt(0), caseAt(2));
  EXPECT_EQ(unit->tileOverIt.get(), &at(2));
  EXPECT_TRUE(at(2).OverIT_Preview->activeSelf());
  releaseAt(caseAt(2));
  EXPECT_FALSE(controller->characterPickUp);
  EXPECT_FALSE(at(2).OverIT_Preview->activeSelf());
  // The field is already updated in the frame of the release. The unit's position and its right to
  // shoot are checked only after the drop has played out.
  EXPECT_EQ(keys(0), (std::vector<int>{-1, 1, 1}));
  EXPECT_EQ(keys(2), (std::vector<int>{0, 1, 1}));
  seconds(0.3);
  EXPECT_NEAR(glm::distance(unit->transform().position(), caseAt(2)), 0.f, 1e-3f);
  EXPECT_NEAR(unit->models[0]->localPosition().y, 0.f, 1e-3f);
  EXPECT_TRUE(unit->canShoot);
  EXPECT_FALSE(unit->movingUnit);
}

TEST_F(Carrying, DroppedOnItsOwnCaseItSettlesBack) {
  field->SpawnUnit(1, 2, 3);
  Unit* unit = unitAt(0);
  // The offset is 0.5 long (0.4 and 0.3 at right angles), well short of the spacing of 2 between
  // cases, so the nearest case is still its own.
  const glm::vec3 nudge = caseAt(0) + glm::vec3(0.4f, 0.f, 0.3f);
  carry(0, nudge);
  EXPECT_EQ(keys(0), (std::vector<int>{1, 2, 3}));
  // The same object must come back, not a new unit with equal values.
  EXPECT_EQ(unitAt(0), unit);
  EXPECT_NEAR(glm::distance(unit->transform().position(), caseAt(0)), 0.f, 1e-3f);
}

TEST_F(Carrying, DroppedOnAnEqualUnitTheyMergeAndOnAnotherTheySwap) {
  // Spawns fill the cases in order: two equal units on 0 and 1, another kind on 2.
  field->SpawnUnit(0, 1, 1);
  field->SpawnUnit(0, 1, 1);
  field->SpawnUnit(1, 1, 1);
  pressUnit(0);
  EXPECT_EQ(field->listLevelUp.size(), 1u) << "the partner on case 1 is marked";
  dragTo(caseAt(0), caseAt(1));
  releaseAt(caseAt(1));
  EXPECT_TRUE(field->listLevelUp.empty());
  seconds(0.4);
  EXPECT_EQ(keys(0), (std::vector<int>{-1, 1, 1}));
  // Two units with one star become one with two stars, which leaves two of the three units alive.
  EXPECT_EQ(keys(1), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(liveUnits(), 2);

  // The merged Gun meets a Rifle, so the two trade places and keep their levels and stars.
  carry(1, caseAt(2));
  EXPECT_EQ(keys(1), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(keys(2), (std::vector<int>{0, 1, 2}));
}

TEST_F(Carrying, OnlyAUnitThatCanStillMergeMarksItsPartners) {
  field->SpawnUnit(1, 3, 3);  // the kind's last level, full stars
  field->SpawnUnit(1, 3, 3);
  field->SpawnUnit(0, 1, 1);  // no partner
  // The two units mark nothing for different reasons: the one on case 0 has equals but cannot go
  // higher, the one on case 2 could but has no equal.
  for (int i : {0, 2}) {
    SCOPED_TRACE(i);
    pressUnit(i);
    EXPECT_TRUE(controller->characterPickUp);
    EXPECT_TRUE(field->listLevelUp.empty());
    releaseAt(caseAt(i));
    seconds(0.2);
  }
  carry(0, caseAt(1));
  EXPECT_EQ(keys(0), (std::vector<int>{1, 3, 3})) << "the refused merge puts the unit back";
  EXPECT_EQ(keys(1), (std::vector<int>{1, 3, 3}));
  // Three live units show that neither of the equal pair was used up.
  EXPECT_EQ(liveUnits(), 3);
}

TEST_F(Carrying, TheBinIsSelectedOnceOnEnteringAndOnceOnLeaving) {
  field->SpawnUnit(0, 1, 1);
  Unit* unit = unitAt(0);
  int entered = 0, left = 0;
  bool over = false;
  // Compares each frame with the one before and counts changes, so a flag that flickers at the
  // edge of the bin would give more than one entry.
  auto watch = [&] {
    if (unit->goingToBIN != over) (unit->goingToBIN ? entered : left)++;
    over = unit->goingToBIN;
  };
  const glm::vec3 binAt = bin->transform().position();
  pressUnit(0);
  dragTo(caseAt(0), binAt, watch);
  EXPECT_EQ(entered, 1);
  EXPECT_FALSE(unit->tileOverIt) << "no case is highlighted over the bin";
  dragTo(binAt, caseAt(2), watch);
  EXPECT_EQ(left, 1);
  // Still 1: dragging away from the bin must not select it again on the way out.
  EXPECT_EQ(entered, 1);
  releaseAt(caseAt(2));
  EXPECT_EQ(keys(2), (std::vector<int>{0, 1, 1}));
}

TEST_F(Carrying, DroppedOverTheBinTheUnitLeavesTheField) {
  field->SpawnUnit(0, 1, 1);
  mb::Ref<Unit> unit(unitAt(0));
  carry(0, bin->transform().position());
  // The reference is empty because the unit was destroyed, not just taken off its case.
  EXPECT_FALSE(unit);
  EXPECT_EQ(keys(0), (std::vector<int>{-1, 1, 1}));
  EXPECT_EQ(unitAt(0), nullptr);
  EXPECT_TRUE(field->HasFreePlace());
}

TEST_F(Carrying, TouchesThatLiftNothing) {
  field->SpawnUnit(0, 1, 1);
  // In the menu: nothing at all.
  press({0.f, 0.f, 4.f});
  EXPECT_FALSE(controller->characterPickUp);
  releaseAt({0.f, 0.f, 4.f});
  EXPECT_EQ(hero->tapsReceived, 0);
  EXPECT_EQ(keys(0), (std::vector<int>{0, 1, 1}));

  // In the fight every touch is a hero shot, a unit's too.
  game(GameState::IN_GAME);
  press({0.f, 0.f, 4.f});
  releaseAt({0.f, 0.f, 4.f});
  pressUnit(0);
  EXPECT_FALSE(controller->characterPickUp);
  releaseAt(caseAt(0));
  // Two touches, one on the ground and one on a unit, give two shots.
  EXPECT_EQ(hero->tapsReceived, 2);

  // Merging in the fight lifts units and still shoots on empty ground.
  controller->canMergeInGame = true;
  pressUnit(0);
  EXPECT_TRUE(controller->characterPickUp);
  EXPECT_TRUE(at(2).visuelCase->enabled()) << "the cases show while a unit is carried";
  releaseAt(caseAt(0));
  EXPECT_FALSE(at(2).visuelCase->enabled());
  press({0.f, 0.f, 4.f});
  releaseAt({0.f, 0.f, 4.f});
  // Lifting the unit adds no shot, so only the ground touch raises the count from 2 to 3.
  EXPECT_EQ(hero->tapsReceived, 3);
}

TEST_F(Carrying, TheNukeTutorialIgnoresTouches) {
  field->SpawnUnit(0, 1, 1);
  // Without the tutorial flag, the first state would lift the unit and the second would shoot;
  // with it, neither may happen.
  for (GameState state : {GameState::INITIAL_STATE, GameState::IN_GAME}) {
    game(state).nukeTuto = true;
    pressUnit(0);
    EXPECT_FALSE(controller->characterPickUp);
    releaseAt(caseAt(0));
  }
  // Checked after the loop, so it covers the touches in both states.
  EXPECT_EQ(hero->tapsReceived, 0);
  EXPECT_EQ(keys(0), (std::vector<int>{0, 1, 1}));
}

}  // namespace
}  // namespace fieldtest
