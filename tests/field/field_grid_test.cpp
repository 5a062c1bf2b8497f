/*
 * Exercises the row of field cases: restoring the army, placing, merging, swapping and removing
 * units, opening locked cases and choosing a camera pose. A test seeds PlayerPrefs where it needs
 * saved data, calls grid(), whose Init reads those keys, and then drives the field or a unit
 * directly. A unit's place is held twice, in the live objects and in three saved keys per case
 * (id, level, stars), so tests that move or merge units compare both. Merges and slides take game
 * time, which is why some tests wait before they count live units.
 */
#include <climits>

#include "field_fixture.h"

namespace fieldtest {
namespace {

using mb::PlayerPrefs;

class FieldGrid : public FieldTest {
 protected:
  // Two kinds: 0 with three levels, 1 with two.
  void SetUp() override {
    FieldTest::SetUp();
    // The catalogue must exist before a test calls grid(), because restoring a saved unit looks up
    // its kind and level there.
    catalogue({Kind(0, "Gun", "Buy", 1, 10, 3), Kind(1, "Rifle", "Buy", 1, 10, 2)});
  }
};

// The keys are saved before grid() because Init reads them once, while the field is being
// restored.
TEST_F(FieldGrid, RestoresTheSavedArmyAndEmptiesCasesOfUnknownKinds) {
  save(0, 0, 2, 3);
  save(1, 77, 2, 2);  // a kind the catalogue no longer has
  save(2, 1, 5, 1);   // a level past the kind's last
  grid({Case(-2), Case(0), Case(2)});

  ASSERT_NE(unitAt(0), nullptr);
  EXPECT_EQ(unitAt(0)->IDUnit, 0);
  EXPECT_EQ(unitAt(0)->lvlUnit, 2);
  EXPECT_EQ(unitAt(0)->lvlStars, 3);
  EXPECT_EQ(unitAt(0)->tileOnIt.get(), &at(0));
  EXPECT_EQ(keys(0), (std::vector<int>{0, 2, 3}));
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(unitAt(i), nullptr);
    // An emptied case reads -1, 1, 1. These are also the defaults in keys(), so the check accepts
    // a deleted key as well as a rewritten one.
    EXPECT_EQ(keys(i), (std::vector<int>{-1, 1, 1}));
  }
  EXPECT_EQ(liveUnits(), 1);
  EXPECT_EQ(field->countUnlock, 3);
}

TEST_F(FieldGrid, OnlyTheFirstLockedCaseShowsItsPadlockAndLevel) {
  grid({Case(-3), Case(-1, true, 3), Case(1, true, 4), Case(3, true, 5)});
  EXPECT_EQ(field->countUnlock, 1);
  EXPECT_FALSE(at(0).isLock);
  EXPECT_FALSE(at(0).lockObj->activeSelf());
  EXPECT_TRUE(at(1).isLock);
  EXPECT_TRUE(at(1).gameObject().activeSelf());
  EXPECT_TRUE(at(1).lockObj->activeSelf());
  EXPECT_EQ(at(1).textLvl->text, "第3关");
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(at(i).isLock);
    EXPECT_FALSE(at(i).gameObject().activeSelf());
  }
  // A locked case never takes a unit: the field is full with one.
  field->SpawnUnit(0, 1, 1);
  EXPECT_FALSE(field->HasFreePlace());
  // Case 2 has unlock level 4, so the first call finds it; no case has 6. The current level is
  // still 1, so the answer depends on the level passed in.
  EXPECT_TRUE(field->CheckUnlockCase(4));
  EXPECT_FALSE(field->CheckUnlockCase(6));
}

TEST_F(FieldGrid, ACaseOpensFromItsUnlockLevelOrWithUnlockAllPos) {
  struct Row {
    int level;
    int unlockAll;
    bool locked;
  };
  // The level test is inclusive: 5 opens a case with unlock level 5, and 4 does not. UnlockAllPos
  // opens it only at exactly 1, as the last row shows with 2.
  for (const Row& r : {Row{5, 0, false}, Row{4, 0, true}, Row{1, 1, false}, Row{4, 2, true}}) {
    SCOPED_TRACE(testing::Message() << "level " << r.level << " UnlockAllPos " << r.unlockAll);
    setLevel(r.level);
    PlayerPrefs::SetInt("UnlockAllPos", r.unlockAll);
    grid({Case(0, true, 5)});
    EXPECT_EQ(at(0).isLock, r.locked);
    EXPECT_EQ(field->countUnlock, r.locked ? 0 : 1);
    // The old field is destroyed and a frame run before the next row builds its own. PlayerPrefs
    // persist between rows, so each row writes both values again.
    scenes().destroy(&field->gameObject());
    frames(1);
  }
}

TEST_F(FieldGrid, PlacementTakesTheFirstFreeCaseAndWritesItsKeys) {
  grid({Case(-2), Case(0)});
  EXPECT_EQ(PlayerPrefs::GetInt("Unit_1_2", 0), 0);
  field->SpawnUnit(1, 2, 3);
  ASSERT_NE(unitAt(0), nullptr);
  EXPECT_EQ(keys(0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(PlayerPrefs::GetInt("Unit_1_2", 0), 1) << "the first unit of a kind and level is noted";
  field->SpawnUnit(0, 1, 1);
  EXPECT_EQ(keys(1), (std::vector<int>{0, 1, 1}));

  // Full: nothing more is placed and nothing is drawn.
  PlayerPrefs::SetInt(UnitsManager::Key_UnlockToGet, 1);
  // Key_UnlockToGet is set beforehand as a probe: a random draw that went ahead on a full field
  // could use it up. Both calls are refused with one error each, and the value stays 1.
  field->SpawnUnit(0, 1, 1);
  field->SpawnUnitRandom(1, 1);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "No Place left"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(UnitsManager::Key_UnlockToGet, -1), 1);
  EXPECT_EQ(liveUnits(), 2);
}

TEST_F(FieldGrid, TheCaseBonusAddsToTheRangeOfTheUnitOnIt) {
  grid({Case(-2, false, 3, 0), Case(0, false, 3, 2)});
  field->SpawnUnit(0, 1, 1);
  field->SpawnUnit(0, 1, 1);
  // Both units start from the catalogue range of 6, so case 1 with its bonus of 2 gives 8 and case
  // 0 gives 6.
  EXPECT_FLOAT_EQ(unitAt(1)->rangeUnit, unitAt(0)->rangeUnit + 2.f);
  unitAt(1)->ChangeTile(at(0), true);  // stepping off the bonus case
  EXPECT_FLOAT_EQ(unitAt(0)->rangeUnit, 6.f);
}

TEST_F(FieldGrid, TwoEqualUnitsMergeIntoOneWithAStarMore) {
  grid({Case(-2), Case(0), Case(2)});
  field->SpawnUnit(0, 1, 1);
  field->SpawnUnit(0, 1, 1);
  Unit* source = unitAt(0);
  Unit* target = unitAt(1);
  const float price = target->priceUnit;
  ASSERT_GT(price, 0.f);
  // The receiver is the dragged unit and the argument is the one that survives. With one star each
  // and a maximum of three, the target stays at level 1 and gains its second star.
  source->MergeToUnit(*target);

  EXPECT_EQ(keys(1), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(keys(0), (std::vector<int>{-1, 1, 1}));
  EXPECT_EQ(target->lvlStars, 2);
  EXPECT_FLOAT_EQ(target->priceUnit, price * 2.f);
  EXPECT_EQ(source->tileOnIt.get(), &at(1)) << "the dragged unit settles onto its partner's case";
  ASSERT_TRUE(target->currentStars);
  auto effects = scenes().findObjectsOfType<EffectUP>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->textEffect->text, "2");

  // A Ref turns false once its object is destroyed, so it can be tested after the wait, when the
  // raw source pointer may no longer be used.
  mb::Ref<Unit> gone(source);
  seconds(0.3);
  EXPECT_FALSE(gone);
  EXPECT_EQ(liveUnits(), 1);
  EXPECT_EQ(unitAt(1), target);
}

TEST_F(FieldGrid, TwoFullUnitsBecomeOneOfTheNextLevel) {
  grid({Case(-2), Case(0)});
  // Three stars is the fixture's maximum, so this merge cannot add a star. It moves to level 2
  // with one star, which needs a new clone, and both old units go.
  field->SpawnUnit(0, 1, 3);
  field->SpawnUnit(0, 1, 3);
  mb::Ref<Unit> source(unitAt(0));
  mb::Ref<Unit> target(unitAt(1));
  EXPECT_EQ(PlayerPrefs::GetInt("Unit_0_2", 0), 0);
  source->MergeToUnit(*target);

  Unit* merged = unitAt(1);
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged, target.get()) << "a new clone takes the case";
  EXPECT_EQ(merged->lvlUnit, 2);
  EXPECT_EQ(merged->lvlStars, 1);
  EXPECT_EQ(keys(1), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(keys(0), (std::vector<int>{-1, 1, 1}));
  EXPECT_EQ(PlayerPrefs::GetInt("Unit_0_2", 0), 1) << "the new-unit pop-up was due";
  auto effects = scenes().findObjectsOfType<EffectUP>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->textEffect->text, "") << "the rank-up effect has no text";
  seconds(0.3);
  EXPECT_FALSE(source);
  EXPECT_FALSE(target);
  EXPECT_EQ(liveUnits(), 1);
}

TEST_F(FieldGrid, UnitsAtTheLastLevelWithFullStarsDoNotMerge) {
  grid({Case(-2), Case(0)});
  field->SpawnUnit(1, 2, 3);  // kind 1 has two levels
  field->SpawnUnit(1, 2, 3);
  Unit* source = unitAt(0);
  Unit* target = unitAt(1);
  // Kind 1 ends at level 2 and three stars is the maximum, so there is nothing to merge into. Both
  // units, their cases and their keys must stay as they were.
  source->MergeToUnit(*target);
  seconds(0.3);
  EXPECT_EQ(unitAt(0), source);
  EXPECT_EQ(unitAt(1), target);
  EXPECT_EQ(keys(0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(keys(1), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(scenes().findObjectsOfType<EffectUP>().empty());
}

TEST_F(FieldGrid, SwappingRewritesBothCasesAndMovingEmptiesTheOldOne) {
  grid({Case(-2), Case(0), Case(2)});
  field->SpawnUnit(0, 1, 2);
  field->SpawnUnit(1, 2, 1);
  Unit* a = unitAt(0);
  Unit* b = unitAt(1);
  // A swap has to rewrite both cases' keys, or the next restore would bring back the old
  // arrangement. Here (0, 1, 2) and (1, 2, 1) trade places.
  a->SwitchTiles(at(1));
  EXPECT_EQ(unitAt(0), b);
  EXPECT_EQ(unitAt(1), a);
  EXPECT_EQ(a->tileOnIt.get(), &at(1));
  EXPECT_EQ(b->tileOnIt.get(), &at(0));
  EXPECT_EQ(keys(0), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(keys(1), (std::vector<int>{0, 1, 2}));

  b->ChangeTile(at(2), false);  // a move: the old case is emptied
  EXPECT_EQ(keys(0), (std::vector<int>{-1, 1, 1}));
  EXPECT_EQ(keys(2), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(unitAt(0), nullptr);
  seconds(0.3);
  // Case 0 stands at x = -2. The slide begun by the swap still ends there, although b now belongs
  // to case 2 at x = 2: ChangeTile updated the records and keys but did not redirect the slide.
  EXPECT_NEAR(b->transform().position().x, -2.f, 1e-3f) << "the swapped unit slid onto its new case";
}

TEST_F(FieldGrid, FindsTheWeakestUnitAndTheLowestLevel) {
  grid({Case(-2), Case(0), Case(2)});
  EXPECT_EQ(field->UnitMinLvl(), INT_MAX);
  EXPECT_EQ(field->GetCaseLowerUnit(), &at(0)) << "no unit: the first case";
  for (int i = 0; i < 3; ++i) field->SpawnUnit(0, 1, 1);
  const float power[] = {30.f, 12.f, 12.f};
  for (int i = 0; i < 3; ++i) unitAt(i)->powerUnit = power[i];
  // Cases 1 and 2 tie at power 12, and the earlier one wins.
  EXPECT_EQ(field->GetCaseLowerUnit(), &at(1));

  // Emptying case 0 makes it the first free case, so the next spawn lands there. The levels are
  // then set by hand to 3, 2, 2 and the stars are 2, 3, 1.
  field->DeleteUnitOnCase(at(0));
  field->SpawnUnit(0, 3, 2);
  unitAt(0)->lvlUnit = 3;
  unitAt(1)->lvlUnit = 2;
  unitAt(1)->lvlStars = 3;
  unitAt(2)->lvlUnit = 2;
  unitAt(2)->lvlStars = 1;
  EXPECT_EQ(field->UnitMinLvl(), 2);
  EXPECT_EQ(field->UnitMinStarLvl(), 1);
}

TEST_F(FieldGrid, APremiumUnitOnAFullFieldReplacesTheWeakest) {
  // SetUp's catalogue has no premium kind, so a second one holding kind 100 is built before the
  // field.
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3), Kind(100, "Spy", "Premium", 1, 0, 3)});
  grid({Case(-2), Case(0)});
  field->SpawnUnit(0, 2, 1);
  field->SpawnUnit(0, 1, 2);
  // Level outweighs stars here: level 1 with two stars counts as weaker than level 2 with one, so
  // case 1 is the one replaced.
  mb::Ref<Unit> weakest(unitAt(1));
  field->SpawnUnitPremium(100);
  ASSERT_NE(unitAt(1), nullptr);
  EXPECT_EQ(unitAt(1)->unitEnum, UnitEnum::Spy);
  EXPECT_EQ(keys(1), (std::vector<int>{100, 1, 1}));
  EXPECT_EQ(field->IsUnitOnField(UnitEnum::Spy), &at(1));
  EXPECT_EQ(field->IsUnitOnField(UnitEnum::Tank), nullptr);
  frames(1);
  EXPECT_FALSE(weakest);
}

TEST_F(FieldGrid, CameraPosesFollowTheNumberOfUnlockedCases) {
  grid({Case(0)});
  // With no poses listed, GetPosCam logs an error and returns an empty entry, so a caller must be
  // ready for a missing posCam.
  const auto empty = field->GetPosCam();
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "GROS SOUCIS"), 1);
  EXPECT_EQ(empty.countField, 0);
  EXPECT_FALSE(empty.posCam);
  for (int count : {0, 6, 9}) {
    FieldManager::posCamFieldCount e;
    e.countField = count;
    e.posCam = &scenes().create("pose")->transform();
    field->listPosCam.push_back(e);
  }
  struct Row {
    int unlocked, expected;
  };
  // The chosen pose has the highest countField not above the number of unlocked cases: 8 falls
  // back to 6, 5 falls back to 0, and 9 matches exactly.
  for (const Row& r : {Row{8, 6}, Row{0, 0}, Row{9, 9}, Row{5, 0}}) {
    field->countUnlock = r.unlocked;
    EXPECT_EQ(field->GetPosCam().countField, r.expected) << r.unlocked << " unlocked";
  }
}

TEST_F(FieldGrid, SavedDataIsRewrittenOnlyFromAUnit) {
  grid({Case(0)});
  // Saving after Init leaves the live case empty while its keys describe a unit. UpdateData must
  // log and return here, because writing would erase the saved unit.
  save(0, 1, 2, 2);
  at(0).UpdateData();
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "No Unit on tile"), 1);
  EXPECT_EQ(keys(0), (std::vector<int>{1, 2, 2}));
}

TEST_F(FieldGrid, AUnitPlacedDuringTheFightIsReadyAtOnceAndGameOverKeepsTheKeys) {
  // The state is set before the spawn because a unit placed during IN_GAME must be ready to fight
  // without waiting for the fight to start.
  game(GameState::IN_GAME);
  grid({Case(-2), Case(0)});
  field->SpawnUnit(0, 1, 1);
  EXPECT_TRUE(unitAt(0)->readyToFight);
  field->DestroyUnit();
  EXPECT_TRUE(unitAt(0)->dead);
  // Defeat marks the units dead but leaves their keys, so a later Init can restore the same army.
  EXPECT_EQ(keys(0), (std::vector<int>{0, 1, 1}));
}

TEST_F(FieldGrid, TheCasesShowForTheMenuAndHideForTheFight) {
  grid({Case(-2), Case(0, true, 3)});
  field->StartGameField();
  EXPECT_FALSE(at(0).visuelCase->enabled());
  field->DisplayField(true, false);
  EXPECT_TRUE(at(0).visuelCase->enabled());
  EXPECT_FALSE(at(1).visuelCase->enabled()) << "a locked case stays hidden";
  // The second argument decides whether locked cases are shown too; the call above left case 1
  // hidden by passing false.
  field->DisplayField(true, true);
  EXPECT_TRUE(at(1).visuelCase->enabled());
  EXPECT_TRUE(at(1).lockObj->activeSelf());
}

}  // namespace
}  // namespace fieldtest
