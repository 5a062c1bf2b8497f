// The premium soldiers on the real game scene: the menu's buttons put each kind on the field
// after a watched video, by its rule (one of a kind, the first free case, else the weakest
// unit's), a premium soldier goes into the bin for nothing, and in a real fight the ray gun's
// beam, the flamethrower's fire and the spy's turret all do their work.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "monetization/RewardedPremiumUnit.h"
#include "combat/Turrel.h"
#include "combat/Unit_Flamethrower.h"
#include "combat/Unit_Railgun.h"
#include "combat/Unit_Spy.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "play.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace game_test {
namespace {

constexpr int kBuyable[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kPremium[] = {100, 101, 102};

// A returning player at `level` with coins to spend, every kind already seen (no pop-ups).
void PrepareRich(const std::filesystem::path& dir, int level) {
  mb::test::storeReturningPlayer(dir, level);
  auto store = mb::PrefStore::open(dir);
  store->setFloat("TotalCurrencyKey", 1e7f);
  for (int id : kBuyable) store->setInt("Unit_" + std::to_string(id) + "_1", 1);
  for (int id : kPremium) store->setInt("Unit_" + std::to_string(id) + "_1", 1);
}

int countClass(const json& state, const std::string& unitClass) {
  int n = 0;
  for (const json& c : state["field"])
    if (!c["unit"].is_null() && c["unit"]["class"] == unitClass) ++n;
  return n;
}

int caseOfClass(const json& state, const std::string& unitClass) {
  const json& field = state["field"];
  for (size_t i = 0; i < field.size(); ++i)
    if (!field[i]["unit"].is_null() && field[i]["unit"]["class"] == unitClass) return static_cast<int>(i);
  return -1;
}

// The case of the weakest unit as the field ranks them (level over stars, premium above all),
// the earliest on ties.
int weakestCase(const json& state) {
  int best = -1;
  double lowest = 0.0;
  const json& field = state["field"];
  for (size_t i = 0; i < field.size(); ++i) {
    const json& u = field[i]["unit"];
    if (u.is_null()) continue;
    const int id = u["id"].get<int>();
    const double how = id >= 100 ? 10000.0 : 10.0;
    const double power = (std::pow(10.0 * u["stars"].get<int>(), u["level"].get<int>()) + id + 1) * how;
    if (best < 0 || power < lowest) {
      best = static_cast<int>(i);
      lowest = power;
    }
  }
  return best;
}

int freeCases(const json& state) {
  int n = 0;
  for (const json& c : state["field"])
    if (!c["locked"].get<bool>() && c["unit"].is_null()) ++n;
  return n;
}

// The lines that press a premium soldier's button and watch its video to the end (ads are
// kept away otherwise, so no interstitial comes between); the button takes presses once it
// has seen that a video is ready.
std::string Watched(const std::string& button) {
  return "ads ready\nwait " + std::to_string(RewardedPremiumUnit::kReadinessPeriod + 0.1f) + "\nclick " + button +
         "\nwait 5.2\nclick AdClose\nwait 0.3\nads unavailable\n";
}

class PremiumPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;
};

TEST_F(PremiumPlayTest, TheMenusButtonsPlaceOneOfEachKindAndAFullFieldGivesUpItsWeakestUnit) {
  PrepareRich(dir.path(), 40);
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  ASSERT_EQ(caseWithUnit(s), -1) << "no army yet";
  EXPECT_EQ(s["turrets"], 0);

  struct Case {
    const char* button;
    const char* unitClass;
  };
  const Case kinds[] = {{"premium-spy", "Unit_Spy"},
                        {"premium-flamethrower", "Unit_Flamethrower"},
                        {"premium-raygun", "Unit_Railgun"}};
  for (size_t k = 0; k < std::size(kinds); ++k) {
    SCOPED_TRACE(kinds[k].button);
    s = play.run(Watched(kinds[k].button) + "state\n").at(0);
    EXPECT_EQ(caseOfClass(s, kinds[k].unitClass), static_cast<int>(k)) << "on the first free case";
    EXPECT_EQ(s["field"][k]["unit"]["level"], 1);
    EXPECT_EQ(s["field"][k]["unit"]["stars"], 1);
    // Again: the one already there leaves first, so there is still one, on the case it freed.
    s = play.run(Watched(kinds[k].button) + "state\n").at(0);
    EXPECT_EQ(countClass(s, kinds[k].unitClass), 1);
    EXPECT_EQ(caseOfClass(s, kinds[k].unitClass), static_cast<int>(k));
  }

  // Into the bin, a premium soldier pays nothing; the case empties.
  const float coins = s["coins"].get<float>();
  s = play.run("drag-bin 0\nwait 1\nstate\n").at(0);
  EXPECT_EQ(countClass(s, "Unit_Spy"), 0);
  EXPECT_FLOAT_EQ(s["coins"].get<float>(), coins) << "binned without payment";

  // A full field: the spy takes the weakest unit's case.
  for (int guard = 0; freeCases(s) > 0 && guard < 40; ++guard) s = play.buy();
  ASSERT_EQ(freeCases(s), 0);
  const int weakest = weakestCase(s);
  ASSERT_GE(weakest, 0);
  ASSERT_LT(s["field"][static_cast<size_t>(weakest)]["unit"]["id"].get<int>(), 100);
  const int unitsBefore = static_cast<int>(s["field"].size()) - freeCases(s);
  s = play.run(Watched("premium-spy") + "state\n").at(0);
  EXPECT_EQ(caseOfClass(s, "Unit_Spy"), weakest);
  EXPECT_EQ(static_cast<int>(s["field"].size()) - freeCases(s), unitsBefore) << "one unit gave way";
  EXPECT_EQ(play.pref(("Unit_Case" + std::to_string(weakest)).c_str(), -1), 100) << "saved at once";
  EXPECT_EQ(countClass(s, "Unit_Flamethrower"), 1);
  EXPECT_EQ(countClass(s, "Unit_Railgun"), 1);
}

TEST_F(PremiumPlayTest, InARealFightTheBeamTheFlameAndTheThrownTurretAllWork) {
  PrepareRich(dir.path(), 6);
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 2.5\n" + Watched("premium-raygun") + Watched("premium-spy") +
                    Watched("premium-flamethrower") + "state\n")
               .at(0);
  ASSERT_EQ(countClass(s, "Unit_Railgun") + countClass(s, "Unit_Spy") + countClass(s, "Unit_Flamethrower"),
            3);
  FieldManager* field = FieldManager::instance.get();
  ASSERT_NE(field, nullptr);
  mb::Ref<Unit_Railgun> gun;
  mb::Ref<Unit_Spy> spy;
  mb::Ref<Unit_Flamethrower> flamer;
  for (const auto& c : field->listFieldCase) {
    Unit* u = c ? c->unitOnIt.get() : nullptr;
    if (auto* g = dynamic_cast<Unit_Railgun*>(u)) gun = g;
    if (auto* p = dynamic_cast<Unit_Spy*>(u)) spy = p;
    if (auto* f = dynamic_cast<Unit_Flamethrower*>(u)) flamer = f;
  }
  ASSERT_TRUE(gun && spy && flamer);

  s = play.run("click start\nwait 1.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "IN_GAME");
  EXPECT_EQ(s["turrets"], 1) << "the spy threw its bag as the fight began";
  ASSERT_EQ(spy->currentTurrel.size(), 1u);
  mb::Ref<Turrel> turrel = spy->currentTurrel.front();

  bool beamShown = false, flameBurned = false, turretFired = false;
  const double turretFirstCheck = turrel->lastShoot;
  for (int step = 0; step < 900 && (!beamShown || !flameBurned || !turretFired); ++step) {
    s = play.run("frames 3\nstate\n").at(0);
    if (s["state"] != "IN_GAME") break;
    if (gun) beamShown |= gun->laserBeamController->Displayed();
    if (flamer) flameBurned |= flamer->isShooting && flamer->flameJet->isPlaying();
    if (turrel) turretFired |= turrel->lastShoot != turretFirstCheck && turrel->current_Target;
  }
  EXPECT_TRUE(beamShown) << "the ray gun fired its beam";
  EXPECT_TRUE(flameBurned) << "the flamethrower burned with its roar";
  EXPECT_TRUE(turretFired) << "the turret shot at an enemy";
  EXPECT_GT(s["kills"].get<int>(), 0);
}

}  // namespace
}  // namespace game_test
