// Values a player edited into the preference store, played through the real game scene: each
// is replaced by the default or the nearest value the game can play with, with one log line
// naming the key, and nothing overflows on the way (the test build traps signed overflow and
// out-of-range float-to-int conversions).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "data/GameTuning.h"
#include "economy/CurrencyManager.h"
#include "field/UnitsManager.h"
#include "flow/LevelManager_IDLE.h"
#include "flow/WorldScript.h"
#include "hero/Hero.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/UIController.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

using mb::test::PlaySession;
using nlohmann::json;

// Runs a table of bad stored values through the real game. For each entry the test stores a
// returning player, writes the entry's values over it, starts a log capture, opens a session on
// that folder, plays the menu and any extra script, and hands the final state to the entry's
// check. The values and the capture must both come before the session, which reads the store and
// logs as it starts. The helpers for the level and unit managers look into the running scene, so
// they are meant for the checks, while the session is alive.
const GameTuning& tuning() {
  static const GameTuning t = LoadGameTuning();
  return t;
}

// Gives null when the current manager is missing or is of another type, so it needs a running game
// scene.
LevelManager_IDLE* levels() { return dynamic_cast<LevelManager_IDLE*>(LevelManager::Instance.get()); }
UnitsManager* units() { return UnitsManager::instance.get(); }
// The unit kind with ID 0, the one the star cases store in field case 0. The reference belongs to
// the live units manager, so do not keep it beyond a check.
const ScriptableUnit& kind0() { return *units()->dicoUnits.at(0); }

// The hero's stored upgrade key (the game's hero is the rifleman; checked in the case).
const std::string kDamageKey = "Rifle_Key_LvlUpgradeDamage";

struct HostileCase {
  const char* name;
  // Split by type because the store has separate setters. These are written after the returning
  // player, so an entry here wins over the value that player came with.
  std::vector<std::pair<std::string, int>> ints;
  std::vector<std::pair<std::string, float>> floats;
  std::string logged;  // the one log line names the key and the stored value
  // An entry that stores LM_CurrentLevel itself passes 0 here, and the test then uses 6 for the
  // player it starts from.
  int level = 6;       // the returning player's level, unless `ints` stores another
  // Each command ends with a newline, because this text is appended directly to the opening
  // script.
  std::string then;    // script lines played after the menu opened, before the checks
  // Called while the session is still open, so it may look at live objects as well as at the
  // state.
  std::function<void(const json& state)> check;
};

// GoogleTest looks this function up by name to print a parameter. Without it a failure would show
// the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds this list before it runs a test, when no scene exists. Anything that needs
// live managers therefore sits inside the lambdas, while the tuned levels can be read from the
// file straight away.
std::vector<HostileCase> cases() {
  const float inf = std::numeric_limits<float>::infinity();
  return {
      {"LevelAtIntMax",
       {{"LM_CurrentLevel", INT_MAX}},
       {},
       "Stored LM_CurrentLevel = 2147483647",
       0,
       // The fight builds the level's wave, whose power grows with the level number.
       "click start\nwait 2\n",
       [](const json& s) {
         EXPECT_EQ(s["level"], LevelManager::kMaxLevel);
         EXPECT_EQ(s["state"], "IN_GAME");
       }},
      {"NegativeLevel",
       {{"LM_CurrentLevel", -5}},
       {},
       "Stored LM_CurrentLevel = -5",
       0,
       "",
       [](const json& s) { EXPECT_EQ(s["level"], 1); }},
      {"NegativeCoins",
       {},
       {{"TotalCurrencyKey", -1e6f}},
       "Stored TotalCurrencyKey = -1000000",
       6,
       "",
       [](const json& s) { EXPECT_EQ(s["coins"].get<float>(), 0.f); }},
      {"InfiniteCoins",
       {},
       {{"TotalCurrencyKey", inf}},
       "Stored TotalCurrencyKey = inf",
       6,
       "",
       [](const json& s) { EXPECT_EQ(s["coins"].get<float>(), CurrencyManager::Instance->currencyStart); }},
      {"MinusInfiniteCoins",
       {},
       {{"TotalCurrencyKey", -inf}},
       "Stored TotalCurrencyKey = -inf",
       6,
       "",
       [](const json& s) { EXPECT_EQ(s["coins"].get<float>(), CurrencyManager::Instance->currencyStart); }},
      {"StarsPastTheKind",
       {{"Unit_0_1", 1}, {"Unit_Case0", 0}, {"Unit_Level0", 1}, {"Unit_StarsLevel0", 1000}},
       {{"TotalCurrencyKey", 100.f}},
       "Stored Unit_StarsLevel0 = 1000",
       6,
       "",
       [](const json& s) {
         const json& unit = s["field"][0]["unit"];
         ASSERT_FALSE(unit.is_null()) << "the unit stays, with the stars its kind can have";
         EXPECT_EQ(unit["stars"], kind0().levelUnit[0].record.maxStars);
         // The price follows from the repaired stars, so it has to be positive and of ordinary
         // size; these bounds catch one computed from the stored 1000.
         EXPECT_GT(unit["price"].get<float>(), 0.f);
         EXPECT_LT(unit["price"].get<float>(), 1e6f);
       }},
      {"StarsPastTheKindSold",
       {{"Unit_0_1", 1}, {"Unit_Case0", 0}, {"Unit_Level0", 1}, {"Unit_StarsLevel0", 1000}},
       {{"TotalCurrencyKey", 100.f}},
       "Stored Unit_StarsLevel0 = 1000",
       6,
       "drag-bin 0\nwait 1\n",
       [](const json& s) {
         EXPECT_TRUE(s["field"][0]["unit"].is_null());
         // The expected sale is priced by the game's own function for a level 1 unit with the most
         // stars its kind allows. The player starts with 100 coins, so the total must be 100 plus
         // that price.
         const float sale = static_cast<float>(
             units()->GetPriceUnit(UnitData{.IDUnit = 0,
                                            .lvlUnit = 1,
                                            .lvlStars = kind0().levelUnit[0].record.maxStars,
                                            .maxStars = kind0().levelUnit[0].record.maxStars}));
         EXPECT_GT(sale, 0.f);
         EXPECT_FLOAT_EQ(s["coins"].get<float>(), 100.f + sale) << "a sale pays its value";
       }},
      {"LevelPastTheKind",
       {{"Unit_Case0", 0}, {"Unit_Level0", 50}},
       {},
       "Stored Unit_Level0 = 50 is no level",
       6,
       "",
       [](const json& s) {
         EXPECT_TRUE(s["field"][0]["unit"].is_null());
         // The default of 0 differs from the expected -1, so the check only passes if the game
         // really saved the empty case.
         EXPECT_EQ(mb::PlayerPrefs::GetInt("Unit_Case0", 0), -1) << "the case is saved empty";
       }},
      {"UnknownUnitId",
       {{"Unit_Case0", 999}, {"Unit_Level0", 1}},
       {},
       "Stored Unit_Case0 = 999 is no unit",
       6,
       "",
       [](const json& s) {
         EXPECT_TRUE(s["field"][0]["unit"].is_null());
         EXPECT_EQ(mb::PlayerPrefs::GetInt("Unit_Case0", 0), -1) << "the case is saved empty";
       }},
      {"NegativeUnitId",
       {{"Unit_Case1", -7}},
       {},
       "Stored Unit_Case1 = -7 is no unit",
       6,
       "",
       [](const json& s) { EXPECT_TRUE(s["field"][1]["unit"].is_null()); }},
      {"WorldPastTheList",
       {{"Key_WorldIndex", 999}},
       {},
       "Stored Key_WorldIndex = 999",
       6,
       "",
       [](const json& s) { EXPECT_EQ(s["world"], static_cast<int>(levels()->listWorld.size()) - 1); }},
      {"LevelPastTheWorld",
       {{"Key_LevelIndex", 999}},
       {},
       "Stored Key_LevelIndex = 999",
       6,
       "",
       [](const json& s) { EXPECT_EQ(s["levelInWorld"], levels()->currentWorld->countWaveWorld); }},
      {"PriceIndexPastTheTable",
       {{"IndexPrice", 999}},
       {},
       "Stored IndexPrice = 999",
       6,
       "",
       [](const json& s) { EXPECT_EQ(s["price"], units()->priceUnits.back()); }},
      {"NegativePriceIndex",
       {{"IndexPrice", -3}},
       {},
       "Stored IndexPrice = -3",
       6,
       "",
       [](const json& s) { EXPECT_EQ(s["price"], units()->priceUnits.front()); }},
      {"GuaranteedKindPastTheList",
       {{"UNIT_UnlockToGet", 999}},
       {{"TotalCurrencyKey", 1000.f}},
       "Stored UNIT_UnlockToGet = 999",
       6,
       "click buy\nwait 0.5\n",
       [](const json& s) { EXPECT_FALSE(s["field"][0]["unit"].is_null()) << "the purchase draws a kind"; }},
      {"HeroUpgradePastItsLast",
       {{kDamageKey, 999}},
       {},
       "Stored " + kDamageKey + " = 999",
       6,
       "",
       [](const json&) {
         Hero* hero = Hero::instance.get();
         ASSERT_NE(hero, nullptr);
         // The key in the table is a literal. If the game's hero used another one, the stored 999
         // would never be read, so this is checked before the level.
         ASSERT_EQ(hero->KeyUpgrade(Hero::typeUpgrade::Damage), kDamageKey);
         const Hero::UpgradeHero* damage = hero->GetUpgrade(Hero::typeUpgrade::Damage);
         ASSERT_NE(damage, nullptr);
         // 999 is brought down to the last level the upgrade has, not back to 0.
         EXPECT_EQ(damage->lvlUpgrade, damage->lvlUpgradeMAX);
       }},
      {"NukeTargetOfNoKills",
       {{"ID_NUKECount", 0}},
       {},
       "Stored ID_NUKECount = 0",
       tuning().lvlTutoNuke + 1,
       "click start\nwait 2\n",
       [](const json& s) {
         // The counter belongs to the fight, so the script must have reached one before the panel
         // is read.
         ASSERT_EQ(s["state"], "IN_GAME");
         auto* fight = UIController::Instance->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY);
         ASSERT_NE(fight, nullptr);
         // A target of 0 kills would be met at once. The game has to fall back to the tuned
         // starting number instead.
         EXPECT_EQ(fight->maxNeeded, tuning().killNeededForNukeStart) << "no free charged nuke";
       }},
      {"NegativeBestScore",
       {{"Key_BESTSCORE_Endless", -9}},
       {},
       "Stored Key_BESTSCORE_Endless = -9",
       6,
       "",
       [](const json&) { EXPECT_EQ(levels()->BestScoreEndless, 0); }},
      {"EndlessCountAtIntMax",
       {{"LM_EndlessCount", INT_MAX}},
       {},
       "Stored LM_EndlessCount = 2147483647",
       tuning().lvlUnlockEndLess,
       "click mode-endless\nwait 0.5\nclick endless\nwait 1\n",
       [](const json& s) {
         EXPECT_EQ(s["mode"], "Endless");
         // Starting an endless run must not add one to INT_MAX, so the stored count is still the
         // same afterwards.
         EXPECT_EQ(mb::PlayerPrefs::GetInt("LM_EndlessCount", 0), INT_MAX);
       }},
      {"TutorialFlagNeitherOnNorOff",
       {{"TutoMenu", 7}},
       {},
       "Stored flag TutoMenu = 7",
       6,
       "",
       [](const json& s) { EXPECT_EQ(s["tutorial"], 1) << "a flag other than 1 reads as off"; }},
  };
}

// The folder is created anew for each entry, so values stored by one case cannot leak into the
// next.
class HostileStoreTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  mb::test::TempDir dir;
};

TEST_P(HostileStoreTest, IsReplacedWithOneLogLine) {
  const HostileCase& c = GetParam();
  // Written first, as the healthy player on which the entry's values are then laid.
  mb::test::storeReturningPlayer(dir.path(), c.level > 0 ? c.level : 6);
  {
    // Kept in its own block so that this handle on the store is gone before the session opens the
    // same folder.
    auto store = mb::PrefStore::open(dir.path());
    for (const auto& [key, value] : c.ints) store->setInt(key, value);
    for (const auto& [key, value] : c.floats) store->setFloat(key, value);
  }
  // Has to exist before the session: the stored values are read as the game loads, and a line
  // logged then would otherwise be missed.
  mb::LogCapture log;
  PlaySession play(dir.path());
  // The 2.5 s bring the game to the open menu. Entries with an empty script are checked right
  // there.
  const json s = play.state("ads unavailable\nwait 2.5\n" + c.then);
  c.check(s);
  // Counted after the check, so a value that is read again during play and reported a second time
  // also fails the test.
  EXPECT_EQ(log.count(c.logged), 1) << "one log line with \"" << c.logged << "\"";
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and wants each name
// once, so a new entry needs a name that follows this.
std::string caseName(const ::testing::TestParamInfo<HostileCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Values, HostileStoreTest, ::testing::ValuesIn(cases()), caseName);

}  // namespace
