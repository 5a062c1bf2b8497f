/*
 * Tests the authored unit and field data from loading to a running battlefield. Some tests load
 * the shipped files and check the rules their values keep, such as rising prices and unlock
 * levels. Others write faulty files to a temporary directory, or hand over faulty records, and
 * expect logged errors together with usable fallback values. The last test builds the field from
 * the shipped files and creates a unit for each listed kind and level. Tests that read other files
 * move the asset root first, and the fixture's teardown puts it back.
 */
#include <fstream>
#include <set>

#include "combat/UnitClasses.h"
#include "combat/Unit_1.h"
#include "field/Controller.h"
#include "field_fixture.h"
#include "platform/assets.h"
#include "support/temp_dir.h"

namespace fieldtest {
namespace {

class AuthoredData : public FieldTest {
 protected:
  // GoogleTest runs this after a failed assertion too, so a root moved to a temporary directory
  // cannot leak into the next test, which expects the shipped files.
  void TearDown() override { mb::assets::resetRoot(); }
};

TEST_F(AuthoredData, TheShippedCatalogueHasEveryKindInDrawOrder) {
  UnitCatalogueRecord c;
  ASSERT_TRUE(loadUnitCatalogue(c));
  EXPECT_EQ(logs.count(mb::LogLevel::Error, ""), 0);
  std::set<UnitEnum> kinds;
  // Counts buyable kinds only, so kinds obtained in other ways may stand between them in the list
  // without breaking the id sequence.
  int nextBuyId = 0;
  int lastUnlock = 0;
  std::set<int> premium;
  for (const UnitKindRecord& k : c.units) {
    SCOPED_TRACE(k.nameUnit);
    // The insert reports false for a kind already seen. An unrecognised name becomes NONE, which a
    // later check rejects even when it occurs just once.
    EXPECT_TRUE(kinds.insert(UnitEnumFromName(k.unitEnum)).second) << "one entry per kind";
    EXPECT_GE(k.levels.size(), 3u);
    EXPECT_LE(k.levels.size(), 5u);
    for (const UnitLevelRecord& l : k.levels) {
      EXPECT_EQ(l.maxStars, 3);
      EXPECT_FALSE(l.nameUnit.empty());
      EXPECT_FALSE(l.comment.empty());
    }
    const typeGetUnit how = TypeGetUnitFromName(k.howToGet);
    if (how == typeGetUnit::Buy) {
      // The draw walks buyable ids 0, 1, 2 ... in list order and rising unlock level.
      EXPECT_EQ(k.IDUnit, nextBuyId++);
      // Equal levels are allowed: unlock levels 1, 1, 3 pass, while 1, 3, 2 fail at the third
      // kind.
      EXPECT_GE(k.waveUnlock, lastUnlock);
      // A weight of zero would put no entry in the draw list, so the kind could never come up by
      // chance.
      EXPECT_GT(k.probaToHave, 0);
      lastUnlock = k.waveUnlock;
    } else if (how == typeGetUnit::Premium) {
      premium.insert(k.IDUnit);
    }
  }
  EXPECT_EQ(kinds.size(), 15u) << "every soldier kind but NONE";
  EXPECT_FALSE(kinds.count(UnitEnum::NONE));
  // The whole set is compared, so an extra premium id fails as well as a missing one.
  EXPECT_EQ(premium, (std::set<int>{100, 101, 102}));
  EXPECT_EQ(c.units.front().waveUnlock, 1) << "something is buyable from the first level";
  // A fatal check, because the loop below is only worth running on a filled table.
  ASSERT_GE(c.priceUnits.size(), 10u);
  // Strictly rising: two equal neighbouring prices fail too.
  for (size_t i = 1; i < c.priceUnits.size(); ++i) EXPECT_GT(c.priceUnits[i], c.priceUnits[i - 1]);
}

TEST_F(AuthoredData, TheShippedGridOpensCaseByCase) {
  FieldGridRecord g;
  ASSERT_TRUE(loadFieldGrid(g));
  // Stops the test on a short list, before front() is called on what could be an empty vector.
  ASSERT_GE(g.cases.size(), 12u);
  ASSERT_LE(g.cases.size(), 15u);
  EXPECT_FALSE(g.cases.front().isLock);
  int lastUnlock = 0;
  bool lockedSeen = false;
  for (const FieldCaseRecord& c : g.cases) {
    if (!c.isLock) {
      EXPECT_FALSE(lockedSeen) << "the open cases come first";
      continue;
    }
    lockedSeen = true;
    // lastUnlock starts at 0, so the first locked case needs level 1 or higher. The comparison is
    // strict, so two cases cannot open at the same level.
    EXPECT_GT(c.lvlUnlock, lastUnlock) << "each later case opens at a later level";
    lastUnlock = c.lvlUnlock;
  }
  ASSERT_FALSE(g.cameras.empty());
  EXPECT_EQ(g.cameras.front().countField, 0);
  // With the first entry at 0 and strict steps after it, no two camera entries share a count.
  for (size_t i = 1; i < g.cameras.size(); ++i) EXPECT_GT(g.cameras[i].countField, g.cameras[i - 1].countField);
}

TEST_F(AuthoredData, FaultyFilesAreLoggedAndFallBackToSafeValues) {
  mb::test::TempDir dir;
  // Holds four faults: an empty price table, a frequency range whose first value exceeds its
  // second, a level with maxStars 0 and a kind without levels. The temporary stream closes at the
  // end of the statement, so the text is on disk before anything loads it.
  std::ofstream(dir / "units.json") << R"({"priceUnits": [], "rangeFrequence": [2, 1],
    "units": [{"IDUnit": 0, "unitEnum": "Gun", "howToGet": "Buy", "levels": [{"maxStars": 0}]},
              {"IDUnit": 1, "unitEnum": "Rifle", "levels": []}]})";
  std::ofstream(dir / "field.json") << R"({"cases": [{"x": 1}], "cameras": [{"countField": 0, "menu": {"position": [1, 2]}}]})";
  // Must come before the loads, which would otherwise read the shipped files.
  mb::assets::setRoot(dir.path());
  UnitCatalogueRecord c;
  // Faulty values still count as a successful load; false is kept for a file that cannot be
  // parsed, as the end of this test shows.
  EXPECT_TRUE(loadUnitCatalogue(c));
  EXPECT_EQ(c.priceUnits, (std::vector<int>{10}));
  EXPECT_EQ(c.rangeFrequence, (std::vector<float>{0.2f, 0.8f}));
  ASSERT_EQ(c.units.size(), 1u) << "a kind without levels is left out";
  // The file says 0, and the loader raises it to 1.
  EXPECT_EQ(c.units[0].levels[0].maxStars, 1);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "units.json: priceUnits is empty"), 1);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "has no levels"), 1);

  FieldGridRecord g;
  EXPECT_TRUE(loadFieldGrid(g));
  // The file gives two numbers, yet the loaded position has three, so code that reads x, y and z
  // stays within the vector.
  EXPECT_EQ(g.cameras[0].menu.position.size(), 3u);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "cameras.menu.position must hold three numbers"), 1);

  // Opening the stream again empties the earlier file, so only this broken text is left.
  std::ofstream(dir / "units.json") << "{ not json";
  UnitCatalogueRecord broken;
  EXPECT_FALSE(loadUnitCatalogue(broken));
  EXPECT_EQ(broken.priceUnits, (std::vector<int>{10})) << "still a usable price table";

  // Names must match in full: "Sniper" is not accepted although "Sniper_Confirmed" is a kind.
  EXPECT_EQ(UnitEnumFromName("Sniper"), UnitEnum::NONE);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Unknown unit kind \"Sniper\""), 1);
}

TEST_F(AuthoredData, AKindNamingAnUnknownClassFightsAsAPlainSoldier) {
  UnitKindRecord known, unknown;
  known.IDUnit = 0;
  known.unitEnum = "Gun";
  known.unitClass = "Unit_1";
  known.levels.resize(1);
  // Copied after the shared fields are set, so the two records differ only in id, kind and class.
  unknown = known;
  unknown.IDUnit = 1;
  unknown.unitEnum = "Rifle";
  unknown.unitClass = "Unit_Laser";
  catalogue({known, unknown});
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Unit 1 () names an unknown class \"Unit_Laser\", using Unit_1"), 1);
  // Both ids must give the same result: the fallback replaces the stored class name as well, so
  // the unit reports Unit_1 and not the name it was authored with.
  for (int id : {0, 1}) {
    mb::GameObject* go = units->GetUnit(id, 1, 1)->instantiate(scenes());
    const Unit* u = go->getComponent<Unit>();
    ASSERT_NE(u, nullptr) << id;
    EXPECT_EQ(u->unitClass, "Unit_1") << id;
    EXPECT_NE(go->getComponent<Unit_1>(), nullptr) << id;
  }
  EXPECT_FALSE(IsUnitClass("Unit_Laser"));
  // There is no fallback at this level. An unknown name adds nothing and returns null; the
  // replacement has already happened when the catalogue is built.
  EXPECT_EQ(AddUnitClass(*scenes().create("x"), "Unit_Laser"), nullptr);
}

TEST_F(AuthoredData, EachShippedKindFightsWithItsOwnClass) {
  UnitCatalogueRecord c;
  ASSERT_TRUE(loadUnitCatalogue(c));
  struct Expected {
    const char* unitEnum;
    const char* unitClass;
    bool ShootInLine;
    int countDrones;
  };
  // Higher sniper ranks pierce; each drone rank releases one more drone.
  const Expected table[] = {{"Gun", "Unit_1", false, 1},
                            {"Rifle", "Unit_1", false, 1},
                            {"Gatling", "Unit_1", false, 1},
                            {"Grenade", "Unit_Thrower", false, 1},
                            {"Bazooka", "Unit_Projectile", false, 1},
                            {"Tank", "Unit_Projectile", false, 1},
                            {"Sinper_Novice", "Unit_Sniper", false, 1},
                            {"Sniper_Confirmed", "Unit_Sniper", true, 1},
                            {"Sniper_Expert", "Unit_Sniper", true, 1},
                            {"DroneOperator_Novice", "Unit_DroneOperator", false, 1},
                            {"DroneOperator_Confirmed", "Unit_DroneOperator", false, 2},
                            {"DroneOperator_Expert", "Unit_DroneOperator", false, 3}};
  for (const Expected& e : table) {
    SCOPED_TRACE(e.unitEnum);
    const UnitKindRecord* kind = nullptr;
    // Kinds are found by the exact spelling in the data, "Sinper_Novice" included, so changing a
    // name on one side alone ends the test at the null check below. The pointer stays valid
    // because the vector is not changed meanwhile.
    for (const UnitKindRecord& k : c.units)
      if (k.unitEnum == e.unitEnum) kind = &k;
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->unitClass, e.unitClass);
    EXPECT_EQ(kind->special.ShootInLine, e.ShootInLine);
    EXPECT_EQ(kind->special.countDrones, e.countDrones);
  }
}

TEST_F(AuthoredData, DroneValuesOutOfRangeAreLoggedAndDefaulted) {
  UnitCatalogueRecord c;
  // A price and one level are filled in so that the drone values are what gets corrected; a kind
  // without levels would be dropped.
  c.priceUnits = {10};
  UnitKindRecord k;
  k.IDUnit = 6;
  k.levels.resize(1);
  k.special.countDrones = -2;
  k.special.speedDrone = 0.f;
  k.special.droneDamage = 4.f;
  c.units.push_back(k);
  // Corrects the record in place, so the results are read from the same object.
  checkUnitCatalogue(c, "units.json");
  ASSERT_EQ(c.units.size(), 1u);
  // A fresh record supplies the expected speed, so the test follows a change of that default.
  const UnitSpecialRecord def;
  EXPECT_EQ(c.units[0].special.countDrones, 1);
  EXPECT_FLOAT_EQ(c.units[0].special.speedDrone, def.speedDrone);
  EXPECT_FLOAT_EQ(c.units[0].special.droneDamage, 4.f) << "a sound value stays";
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "countDrones"), 1);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "drone stat"), 1);
}

TEST_F(AuthoredData, TheBattlefieldIsBuiltFromTheShippedFiles) {
  setLevel(1);
  FieldManager* built = CreateField(scenes());
  mb::GameObject* bin = CreateBin(scenes());
  ASSERT_NE(built, nullptr);
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(bin->layer(), GameLayers::Bin);
  ASSERT_TRUE(UnitsManager::instance);
  ASSERT_TRUE(Controller::instance);
  EXPECT_FALSE(Controller::instance->canMergeInGame);
  EXPECT_TRUE(Controller::instance->targetMove);
  UnitsManager::instance->Init(1);
  built->Init();
  // The fixture's helpers for cases and units work on this pointer, so it is set before at() and
  // unitAt() are used.
  field = built;
  EXPECT_EQ(static_cast<int>(built->listFieldCase.size()), 15);
  // Six open cases are indices 0 to 5. Index 6 is the next to open and shows level 2 as its text,
  // while index 7 stays hidden.
  EXPECT_EQ(built->countUnlock, 6);
  EXPECT_EQ(at(6).textLvl->text, "第2关");
  EXPECT_FALSE(at(7).gameObject().activeSelf());
  EXPECT_EQ(at(0).gameObject().layer(), GameLayers::Tiles);
  const auto pose = built->GetPosCam();
  EXPECT_EQ(pose.countField, 0);
  EXPECT_TRUE(pose.posCam);
  EXPECT_TRUE(pose.posCamFight);
  EXPECT_EQ(UnitsManager::instance->currentPriceUnit, 10);

  // Every kind at every level builds a unit with a model and stars.
  for (const auto& entry : UnitsManager::instance->listUnits)
    for (int level = 1; level <= static_cast<int>(entry->levelUnit.size()); ++level) {
      SCOPED_TRACE(entry->nameUnit + " " + std::to_string(level));
      // Levels count from 1 here, so the loop runs up to and including the number of levels.
      const UnitTemplate* t = UnitsManager::instance->GetUnit(entry->IDUnit, level, 1);
      ASSERT_NE(t, nullptr);
      mb::GameObject* go = t->instantiate(scenes());
      Unit* u = go->getComponent<Unit>();
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(go->layer(), GameLayers::Units);
      EXPECT_FALSE(u->models.empty());
      EXPECT_FALSE(go->getComponentsInChildren<mb::MeshRenderer>().empty());
      EXPECT_TRUE(u->currentStars);
      EXPECT_FALSE(u->nameUnit.empty());
      EXPECT_TRUE(IsUnitClass(u->unitClass)) << u->unitClass;
      scenes().destroy(go);
    }
  frames(1);
  built->SpawnUnitRandom(1, 1);
  EXPECT_NE(unitAt(0), nullptr);
  // Checked last so that it covers the building of the field, the sample units and the random
  // spawn.
  EXPECT_EQ(logs.count(mb::LogLevel::Error, ""), 0);
}

}  // namespace
}  // namespace fieldtest
