/*
 * Tests the unit catalogue at run time: the weighted purchase draw, price steps, sale values,
 * power, the merge limit and the star display. Each test builds a small catalogue through the
 * fixture, and some build it again to stand for a new scene or level. Saved preferences outlive
 * such a rebuild, which is how the price step and an already granted unlock carry over. Draw tests
 * first call GetIndexUnitToBuy, which refills listIndex with each id repeated by its weight, and
 * then count the entries.
 */
#include <algorithm>
#include <map>

#include "field_fixture.h"

namespace fieldtest {
namespace {

using mb::PlayerPrefs;

class Catalogue : public FieldTest {
 protected:
  // How many times each id stands in the last draw list.
  std::map<int, int> drawCounts() const {
    // An id with no entries gets no key at all, so expected maps leave out a kind of weight 0
    // instead of listing it with a zero.
    std::map<int, int> out;
    for (int id : units->listIndex) ++out[id];
    return out;
  }
};

TEST_F(Catalogue, ASoldKindComesBackLessOftenForFourDraws) {
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3), Kind(1, "Rifle", "Buy", 1, 10, 3), Kind(2, "Gatling", "Buy", 1, 5, 3)});
  // The sale cuts kind 1 from 10 entries to 3, so its chance falls from 10 in 25 to 3 in 18.
  units->SellUnit(1);
  for (int draw = 1; draw <= 4; ++draw) {
    SCOPED_TRACE(draw);
    // The drawn id is random, so only its range is checked; the list behind it is fixed and can be
    // compared exactly.
    const int id = units->GetIndexUnitToBuy();
    EXPECT_GE(id, 0);
    EXPECT_LE(id, 2);
    EXPECT_EQ(drawCounts(), (std::map<int, int>{{0, 10}, {1, 3}, {2, 5}}));
  }
  // The fifth draw is back at full weight, and the remembered sale is reset to -1.
  units->GetIndexUnitToBuy();
  EXPECT_EQ(drawCounts(), (std::map<int, int>{{0, 10}, {1, 10}, {2, 5}}));
  EXPECT_EQ(units->unitJustSell, -1);
}

TEST_F(Catalogue, NoCutWhenOnlyOneKindCanBeDrawn) {
  struct Row {
    const char* what;
    std::vector<UnitKindRecord> kinds;
    std::map<int, int> expected;
  };
  const std::vector<Row> rows = {
      {"one buyable kind", {Kind(0, "Gun", "Buy", 1, 10, 3)}, {{0, 10}}},
      {"the other kind weighs nothing", {Kind(0, "Gun", "Buy", 1, 10, 3), Kind(1, "Rifle", "Buy", 1, 0, 3)}, {{0, 10}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    catalogue(r.kinds);
    // The second row has two buyable kinds, but one weighs 0, so still only one can be drawn.
    EXPECT_TRUE(units->OneProbaAvailable());
    units->SellUnit(0);
    // Certain rather than lucky, as id 0 fills the whole list. It also keeps its 10 entries
    // despite the sale.
    EXPECT_EQ(units->GetIndexUnitToBuy(), 0);
    EXPECT_EQ(drawCounts(), r.expected);
  }
  // A weight of 1 is enough for the second kind to count as drawable.
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3), Kind(1, "Rifle", "Buy", 1, 1, 3)});
  EXPECT_FALSE(units->OneProbaAvailable());
}

TEST_F(Catalogue, ANewlyUnlockedKindIsGuaranteedOnceAtItsLevel) {
  // Kind 2 opens at level 4 and weighs nothing, so only the guarantee can return it.
  const std::vector<UnitKindRecord> kinds = {Kind(0, "Gun", "Buy", 1, 10, 3), Kind(1, "Rifle", "Buy", 1, 10, 3),
                                             Kind(2, "Gatling", "Buy", 4, 0, 3)};
  catalogue(kinds, {10, 25, 60}, 3);
  EXPECT_EQ(units->dicoUnitsCanBuy.size(), 2u) << "not buyable before its level";
  // Kinds 0 and 1 opened at level 1, not at the current level 3, so no guarantee is waiting.
  EXPECT_EQ(PlayerPrefs::GetInt(UnitsManager::Key_UnlockToGet, -1), -1);

  catalogue(kinds, {10, 25, 60}, 4);
  // The unlock is recorded while the catalogue is built, before any draw takes place.
  EXPECT_EQ(PlayerPrefs::GetInt(UnitsManager::KeyAlreadyUnlock(2), 0), 1);
  EXPECT_EQ(units->GetIndexUnitToBuy(), 2);
  // The draw uses up the guarantee. A removed key and a stored -1 read the same here.
  EXPECT_EQ(PlayerPrefs::GetInt(UnitsManager::Key_UnlockToGet, -1), -1);
  for (int i = 0; i < 20; ++i) EXPECT_NE(units->GetIndexUnitToBuy(), 2);

  // A restart at the same level does not grant it again.
  catalogue(kinds, {10, 25, 60}, 4);
  // The unlock saved by the earlier build is what prevents a second guarantee.
  for (int i = 0; i < 20; ++i) EXPECT_NE(units->GetIndexUnitToBuy(), 2);
}

TEST_F(Catalogue, ThePriceRisesWithEachPurchaseAndRepeatsItsLast) {
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3)}, {10, 25, 60});
  // Starts with the price before any purchase, so this list ends up one longer than the saved
  // steps.
  std::vector<int> shown{units->currentPriceUnit};
  std::vector<int> saved;
  for (int i = 0; i < 3; ++i) {
    units->UpdatePrice();
    shown.push_back(units->currentPriceUnit);
    saved.push_back(PlayerPrefs::GetInt(UnitsManager::Key_IndexPrice, -1));
  }
  EXPECT_EQ(shown, (std::vector<int>{10, 25, 60, 60}));
  // The step stops at 2, the last index of the table, so the third purchase leaves both step and
  // price as they were.
  EXPECT_EQ(saved, (std::vector<int>{1, 2, 2}));
  // The next scene starts at the saved step; a step past a shorter table is capped.
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3)}, {10, 25, 60});
  EXPECT_EQ(units->currentPriceUnit, 60);
  // The saved step is still 2, but this table ends at index 1, which gives 25.
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3)}, {10, 25});
  EXPECT_EQ(units->currentPriceUnit, 25);
}

TEST_F(Catalogue, SaleValuesDoubleWithEveryMergeStep) {
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3)}, {10, 25, 60});
  EXPECT_EQ(units->GetUnit(0, 1, 1)->record.priceUnit, 10.f) << "nothing bought yet: the first price";
  // Saved before the rebuild, so that the new catalogue computes its values from this step.
  PlayerPrefs::SetInt(UnitsManager::Key_IndexPrice, 2);
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3)}, {10, 25, 60});
  struct Row {
    int level, stars;
    float value;
  };
  // Step 2 makes 60 the next price, yet values start from 25, the price before it. Three merge
  // steps lead from level 1 with one star to level 2 with one star: 25, 50, 100, 200.
  for (const Row& r : {Row{1, 1, 25.f}, Row{1, 2, 50.f}, Row{1, 3, 100.f}, Row{2, 1, 200.f}}) {
    SCOPED_TRACE(testing::Message() << "level " << r.level << " stars " << r.stars);
    const UnitTemplate* t = units->GetUnit(0, r.level, r.stars);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->record.priceUnit, r.value);
    EXPECT_EQ(t->record.IDUnit, 0);
    EXPECT_EQ(t->record.lvlUnit, r.level);
    EXPECT_EQ(t->record.lvlStars, r.stars);
  }
}

TEST_F(Catalogue, OffersOnlyKindsWithEnoughLevels) {
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3), Kind(1, "Rifle", "Buy", 1, 10, 2), Kind(2, "Gatling", "Buy", 1, 10, 4),
             Kind(100, "Spy", "Premium", 1, 0, 3)});
  const auto offered = units->GetAllUnitsAvailableToBuy(3);
  // Rifle has only two levels and Spy is premium, so Gun and Gatling remain, in catalogue order.
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0]->record.unitEnum, UnitEnum::Gun);
  EXPECT_EQ(offered[1]->record.unitEnum, UnitEnum::Gatling);
  EXPECT_EQ(offered[1]->record.lvlUnit, 3);
}

TEST_F(Catalogue, AUnitCanMergeUntilFullStarsAtItsLastLevel) {
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 2)});
  grid({Case(0)});
  field->SpawnUnit(0, 1, 1);
  Unit& u = *unitAt(0);
  struct Row {
    int level, stars;
    bool can;
  };
  // The fields are set directly, without real merges. Full stars at level 1 can still go on to
  // level 2; at level 2, the kind's last, they cannot.
  for (const Row& r : {Row{1, 1, true}, Row{1, 3, true}, Row{2, 2, true}, Row{2, 3, false}}) {
    u.lvlUnit = r.level;
    u.lvlStars = r.stars;
    EXPECT_EQ(units->CanbeUpgrade(u), r.can) << "level " << r.level << " stars " << r.stars;
  }
}

TEST_F(Catalogue, PowerRanksLevelsAboveStarsAndPremiumAboveAll) {
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3), Kind(4, "Bazooka", "None", 1, 10, 3), Kind(100, "Spy", "Premium", 1, 0, 3)});
  grid({Case(-2), Case(0), Case(2)});
  field->SpawnUnit(4, 2, 3);
  field->SpawnUnit(0, 3, 1);
  field->SpawnUnit(100, 1, 1);
  // The small term is the id plus one: 5 for id 4, 1 for id 0 and 101 for id 100. The products are
  // 905, 10010 and 1110000, so a premium unit at level 1 with one star still ranks first.
  EXPECT_FLOAT_EQ(unitAt(0)->powerUnit, (900.f + 5.f) * 1.f);
  EXPECT_FLOAT_EQ(unitAt(1)->powerUnit, (1000.f + 1.f) * 10.f);
  EXPECT_FLOAT_EQ(unitAt(2)->powerUnit, (10.f + 101.f) * 10000.f);
  ASSERT_TRUE(unitAt(2)->currentStars);
  EXPECT_TRUE(unitAt(2)->currentStars->ModelRankPremium->activeSelf()) << "a premium unit wears its badge";
  // Stars are hidden by a scale of zero, so the check reads the scale and not the active flag.
  for (auto& group : unitAt(2)->currentStars->listStars) EXPECT_EQ(group->localScale(), glm::vec3(0.f)) << "and no stars";
  EXPECT_FALSE(unitAt(1)->currentStars->ModelRankPremium->activeSelf());
}

TEST_F(Catalogue, ConfigurationFaultsAreLoggedAndYieldNoUnit) {
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3), Kind(0, "Rifle", "Buy", 1, 10, 3)});
  // One duplicate gives two errors, because the id is checked in the full list and again in the
  // buyable one.
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "IDUnits : 0 already used in total List"), 1);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "IDUnits : 0 already used in list ToBuy"), 1);
  EXPECT_EQ(units->GetScriptableUnit(9), nullptr);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "GetScriptableUnit : 9 not int the list"), 1);
  EXPECT_EQ(units->GetUnit(9, 1, 1), nullptr);
  EXPECT_EQ(units->GetRandomUnitLevel(5, 1), nullptr);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Not Enought units in index 0(Level : 5)"), 1);

  catalogue({Kind(100, "Spy", "Premium", 1, 0, 3)});
  // The only kind is premium, which leaves nothing to draw from; the result is null with an error.
  EXPECT_EQ(units->GetRandomUnitLevel(1, 1), nullptr);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "GetRandomUnitLevel : dico Empty"), 1);
}

TEST_F(Catalogue, TheStarDisplayShowsTheStarsAndTheLevelsSprite) {
  catalogue({Kind(0, "Gun", "Buy", 1, 10, 3)});
  grid({Case(-2), Case(0)});
  field->SpawnUnit(0, 2, 2);
  UnitStars& stars = *unitAt(0)->currentStars;
  // Counts from 0, so the spawned unit shows index 1, and ChangeLevel(3) below moves it to index
  // 2.
  EXPECT_EQ(stars.currentLevel, 1);
  EXPECT_EQ(stars.listStars[1]->localScale(), glm::vec3(1.f));
  EXPECT_EQ(stars.listStars[0]->localScale(), glm::vec3(0.f));
  const glm::vec4 silver = stars.listRank_InORDER[1].color;
  EXPECT_EQ(stars.listStarsSprites[2].listStars[0]->color, silver);
  stars.ChangeLevel(3);
  // The new group grows in over time, hence the wait and the tolerance. The old group must be at
  // exactly zero.
  seconds(0.3);
  EXPECT_EQ(stars.currentLevel, 2);
  EXPECT_NEAR(stars.listStars[2]->localScale().x, 1.f, 1e-4f);
  EXPECT_EQ(stars.listStars[1]->localScale(), glm::vec3(0.f));
}

}  // namespace
}  // namespace fieldtest
