// The timed bonuses in the real game scene: which run in an attempt, how they end in the
// menu and in a fight, the menu's offers, and the two effects applied in a real fight.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "combat/Unit.h"
#include "data/BonusData.h"
#include "economy/BonusManager.h"
#include "economy/Timer.h"
#include "flow/GlobalDate.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "play.h"
#include "screens/Bonus_UI_GamePLay.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/UIController.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using game_test::json;
using game_test::Play;

constexpr const char* kTimerFiles[] = {"/Timer_BonusAutoHero.txt", "/Timer_BonusFireRate.txt",
                                       "/Timer_BonusCurrency.txt"};

// A timer file as a bonus started `ago` seconds before now (300 s bonuses) would leave it.
void writeRunningTimer(const std::filesystem::path& dir, const char* file, double endsIn) {
  mb::DataFiles files(dir);
  const double now = mb::WallClock().nowSeconds();
  ASSERT_TRUE(
      files.write(file, json{{"timerName", std::string(file).substr(7, std::string(file).size() - 11)},
                             {"timerActivate", true},
                             {"nextEpochTime", now + endsIn}}
                            .dump()));
}

// Holds the wall clock still (the script's `clock` still moves it), so that the seconds a
// countdown shows depend on the game alone, not on how fast this machine runs it.
// The authored length of a bonus (assets/bonus.json), in seconds: 0 autoHero, 1 fireRateUp.
int authoredSeconds(size_t bonus) { return LoadBonusTuning().listBonus.at(bonus).secondsToCompleteEvent; }

inline void PinWallClock(mb::app::Session& session) {
  session.engine().clock().pin(std::chrono::system_clock::now());
}

class BonusPlayTest : public ::testing::Test {
 protected:
  BonusManager& manager() {
    BonusManager* m = BonusManager::instance.get();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  static json bonuses(const json& s) { return s.at("bonuses"); }

  mb::test::TempDir dir{"mb-bonus-play"};
};

TEST_F(BonusPlayTest, BelowTheFirstLevelOfBonusesARunningTimerDoesNotApply) {
  for (int level : {3, 4}) {
    SCOPED_TRACE(level);
    mb::test::TempDir folder("mb-bonus-level");
    mb::test::storeReturningPlayer(folder.path(), level);
    const int left = authoredSeconds(0) * 2 / 3;  // a timer well inside its length
    writeRunningTimer(folder.path(), kTimerFiles[0], left);
    Play play(folder.path());
    PinWallClock(play.session());
    const json s = play.run("wait 1\nstate\n").at(0);
    const bool open = level >= 4;
    EXPECT_EQ(manager().bonusesOpen(), open);
    EXPECT_EQ(manager().isBonusActivate(ID_Bonus::autoHero), open);
    if (open) {
      EXPECT_NEAR(bonuses(s)["autoHero"].get<int>(), left - 1, 2);
    } else {
      EXPECT_TRUE(bonuses(s)["autoHero"].is_null());
    }
    EXPECT_TRUE(bonuses(s)["fireRateUp"].is_null());
    // The running row shows in the menu only where the bonus applies.
    const mb::GameObject* row = manager().script(ID_Bonus::autoHero)->parentBonus.get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->activeInHierarchy(), open);
  }
}

TEST_F(BonusPlayTest, AStartedBonusRunsPersistsAndStopsAtOnceInTheMenuWhenItsTimeIsUp) {
  mb::test::storeReturningPlayer(dir.path(), 6);
  Play play(dir.path());
  PinWallClock(play.session());
  play.run("wait 1\n");
  const int length = authoredSeconds(1), half = length / 2;
  ASSERT_GE(length, 60);
  manager().ActivateEffectBonus(ID_Bonus::fireRateUp);
  json s = play.run("wait 0.5\nstate\n").at(0);
  EXPECT_TRUE(manager().isBonusActivate(ID_Bonus::fireRateUp));
  EXPECT_EQ(bonuses(s)["fireRateUp"], length);
  EXPECT_FALSE(manager().dicoBonusAvailable.contains(ID_Bonus::fireRateUp));
  const mb::GameObject* row = manager().script(ID_Bonus::fireRateUp)->parentBonus.get();
  EXPECT_TRUE(row->activeInHierarchy());
  // Its countdown in the row.
  const mb::Text* countdown = row->transform().find("Countdown")->gameObject().getComponent<mb::Text>();
  EXPECT_EQ(countdown->text, Timer::Format(length, length));
  auto saved = json::parse(play.session().engine().files().read(kTimerFiles[1]).value_or("{}"));
  EXPECT_EQ(saved["timerActivate"], true);

  s = play.run("clock +" + std::to_string(half) + "\nwait 0.2\nstate\n").at(0);
  EXPECT_EQ(bonuses(s)["fireRateUp"], length - half);
  EXPECT_EQ(countdown->text, Timer::Format(length - half, length));
  s = play.run("clock +" + std::to_string(length - half + 1) + "\nwait 0.2\nstate\n").at(0);
  EXPECT_TRUE(bonuses(s)["fireRateUp"].is_null());
  EXPECT_FALSE(manager().isBonusActivate(ID_Bonus::fireRateUp));
  EXPECT_TRUE(manager().dicoBonusAvailable.contains(ID_Bonus::fireRateUp));
  EXPECT_FALSE(row->activeInHierarchy());
}

TEST_F(BonusPlayTest, ABonusThatRunsOutInAFightLastsToItsEndAndNotIntoTheNextAttempt) {
  mb::test::storeReturningPlayer(dir.path(), 6);
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 500.f);
  Play play(dir.path());
  PinWallClock(play.session());
  play.run("ads unavailable\nwait 1\n");
  manager().ActivateEffectBonus(ID_Bonus::CurrencyUp);
  play.buy();
  json s = play.run("click start\nwait 1\nclock +601\nwait 0.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "IN_GAME");
  EXPECT_TRUE(manager().isBonusActivate(ID_Bonus::CurrencyUp)) << "kept to the fight's end";
  EXPECT_EQ(bonuses(s)["CurrencyUp"], 0);
  EXPECT_FALSE(manager().script(ID_Bonus::CurrencyUp)->parentBonus->activeSelf());

  // The next load of the scene finds the timer stopped.
  play.session().engine().scenes().loadScene(play.session().engine().scenes().activeScene());
  s = play.run("wait 1\nstate\n").at(0);
  EXPECT_TRUE(bonuses(s)["CurrencyUp"].is_null());
  EXPECT_FALSE(manager().isBonusActivate(ID_Bonus::CurrencyUp));
}

TEST_F(BonusPlayTest, OffersComeOnlyInTheMenuWithTheVideoReadyAndABonusToOffer) {
  struct Case {
    const char* what;
    const char* ads;
    int running;      // how many bonuses run from the start
    bool fight;       // the fight starts before the first offer is due
    bool offered;     // an offer shows
    bool keepsCycle;  // another offer is still scheduled at the end
    float chance = 100.f;
  };
  const Case cases[] = {
      {"ready", "ready", 0, false, true, true},
      {"the video is not ready", "unavailable", 0, false, false, true},
      {"every bonus runs", "ready", 3, false, false, false},
      {"the fight is on", "ready", 0, true, false, false},
      {"the roll never wins", "ready", 0, false, false, true, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mb::test::TempDir folder("mb-bonus-offer");
    mb::test::storeReturningPlayer(folder.path(), 6);
    for (int i = 0; i < c.running; ++i) writeRunningTimer(folder.path(), kTimerFiles[i], 250);
    Play play(folder.path());
    PinWallClock(play.session());
    play.run(std::string("ads ") + c.ads + "\nwait 1\n");
    BonusManager& m = manager();
    // Every due offer is shown when it can be, and soon, so the case shows in a few seconds.
    m.chanceToVisible = c.chance;
    m.timer_Between_Proposal_Widget = {0.5f, 1.f};
    m.StopDisplayWidget();
    m.StartDisplayWidget();
    if (c.fight) play.run("click start\nwait 0.2\n");
    bool sawOffer = false;
    for (int i = 0; i < 12; ++i) {
      const json s = play.run("wait 0.25\nstate\n").at(0);
      if (!s["bonusOffer"].is_null()) {
        sawOffer = true;
        // The offered bonus is one that is not running, and its icon sits in the widget.
        const auto id = bonusFromName(s["bonusOffer"].get<std::string>());
        ASSERT_TRUE(id.has_value());
        EXPECT_FALSE(m.isBonusActivate(*id));
        ASSERT_EQ(m.pivotIcone->childCount(), 1);
        break;
      }
    }
    EXPECT_EQ(sawOffer, c.offered);
    if (!sawOffer) {
      EXPECT_EQ(mb::CanvasSystem::of(play.session().engine()).findButton("bonus-offer"), nullptr)
          << "nothing to press while nothing is offered";
    }
    EXPECT_EQ(m.IsInvoking("DisplayWidget") || sawOffer, c.keepsCycle);
    if (!c.offered) {
      EXPECT_EQ(m.parentScaleWidget->transform().localScale().x, 0.f);
    }
  }
}

TEST_F(BonusPlayTest, TheOfferPopsInPulsesDrainsItsBarAndGoesAwayForTheNextOne) {
  mb::test::storeReturningPlayer(dir.path(), 6);
  Play play(dir.path());
  PinWallClock(play.session());
  play.run("ads ready\nwait 1\n");
  BonusManager& m = manager();
  m.chanceToVisible = 100.f;
  m.timer_Between_Proposal_Widget = {0.5f, 0.5f};
  m.StopDisplayWidget();
  m.StartDisplayWidget();
  json s = play.run("wait 0.6\nstate\n").at(0);
  ASSERT_FALSE(s["bonusOffer"].is_null());
  mb::Transform& widget = m.parentScaleWidget->transform();
  EXPECT_GT(widget.localScale().x, 0.f);
  EXPECT_LT(widget.localScale().x, 1.3f);
  play.run("wait 0.3\n");  // past the pop: the pulse between 1 and 1.2
  const float first = widget.localScale().x;
  play.run("wait 0.25\n");
  const float second = widget.localScale().x;
  EXPECT_GE(first, 0.99f);
  EXPECT_LE(first, 1.21f);
  EXPECT_NE(first, second) << "it pulses";
  // The bar drains from full over the time the offer stays.
  const float bar = m.sliderTimer->value();
  EXPECT_GT(bar, 0.f);
  EXPECT_LT(bar, 1.f);
  // Once the bar is empty the widget goes, and the next offer is on its way.
  bool hidden = false;
  for (int i = 0; i < static_cast<int>((m.timeStayVisible + 1.f) / 0.1f) && !hidden; ++i)
    hidden = play.run("wait 0.1\nstate\n").at(0)["bonusOffer"].is_null();
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(m.IsInvoking("DisplayWidget"));
  play.run("wait 0.3\n");
  EXPECT_EQ(widget.localScale().x, 0.f) << "shrunk away";

  // The next offer, clicked: its bonus's call-to-action screen opens and the offers pause
  // while it shows; closing it puts the next offer on its way.
  s = play.run("wait 0.5\nstate\n").at(0);
  ASSERT_FALSE(s["bonusOffer"].is_null());
  s = play.run("click bonus-offer\nwait 0.3\nstate\n").at(0);
  EXPECT_FALSE(s["cta"].is_null());
  EXPECT_TRUE(s["bonusOffer"].is_null());
  EXPECT_FALSE(m.IsInvoking("DisplayWidget"));
  s = play.run("click cta-close\nwait 0.3\nstate\n").at(0);
  EXPECT_TRUE(s["cta"].is_null());
  EXPECT_TRUE(m.IsInvoking("DisplayWidget"));
}

TEST_F(BonusPlayTest, TheTwoFightEffectsApplyInARealFight) {
  // The same army twice, with and without the bonuses: the hero fires on its own and every
  // unit's period is halved only with them.
  float periods[2] = {0.f, 0.f};
  int ammoUsed[2] = {0, 0};
  for (int withBonus = 0; withBonus < 2; ++withBonus) {
    SCOPED_TRACE(withBonus ? "with the bonuses" : "without");
    mb::test::TempDir folder("mb-bonus-effects");
    mb::test::storeReturningPlayer(folder.path(), 6);
    mb::PrefStore::open(folder.path())->setFloat("TotalCurrencyKey", 500.f);
    Play play(folder.path());
    PinWallClock(play.session());
    play.run("ads unavailable\nwait 1\n");
    if (withBonus) {
      manager().ActivateEffectBonus(ID_Bonus::autoHero);
      manager().ActivateEffectBonus(ID_Bonus::fireRateUp);
    }
    play.buy();
    const auto units = play.session().engine().scenes().findObjectsOfType<Unit>();
    ASSERT_FALSE(units.empty());
    const float before = units.front()->currentFireRate;
    json s = play.run("click start\nwait 1\nstate\n").at(0);
    ASSERT_EQ(s["state"], "IN_GAME");
    const int ammo = s["hero"]["ammo"].get<int>();
    periods[withBonus] = units.front()->currentFireRate / before;
    // No taps: only automatic fire spends the magazine.
    for (int i = 0; i < 40 && ammoUsed[withBonus] == 0; ++i) {
      s = play.run("wait 0.5\nstate\n").at(0);
      if (s["state"] != "IN_GAME" || !s["hero"].is_object()) break;
      ammoUsed[withBonus] = std::max(ammoUsed[withBonus], ammo - s["hero"]["ammo"].get<int>());
      if (s["hero"]["reloading"] == true) ammoUsed[withBonus] = std::max(ammoUsed[withBonus], 1);
    }
  }
  EXPECT_FLOAT_EQ(periods[0], 1.f);
  EXPECT_FLOAT_EQ(periods[1], 0.5f);
  EXPECT_EQ(ammoUsed[0], 0);
  EXPECT_GT(ammoUsed[1], 0);
}

}  // namespace

namespace {

TEST_F(BonusPlayTest, TheFightDisplayListsTheRunningBonusesIconsWithoutTheirCaptions) {
  mb::test::storeReturningPlayer(dir.path(), 6);
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 500.f);
  Play play(dir.path());
  PinWallClock(play.session());
  play.run("ads unavailable\nwait 1\n");
  manager().ActivateEffectBonus(ID_Bonus::fireRateUp);
  manager().ActivateEffectBonus(ID_Bonus::CurrencyUp);
  play.buy();
  play.run("click start\nwait 1\n");
  UIController* ui = UIController::Instance.get();
  ASSERT_NE(ui, nullptr);
  const Gameplay_PANEL* fight = ui->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY);
  ASSERT_NE(fight, nullptr);
  const mb::Transform* column = fight->parentListBonus.get();
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->childCount(), 2) << "one holder per running bonus";
  const char* expected[] = {"BonusIcon_fireRateUp", "BonusIcon_CurrencyUp"};  // in list order
  float lastY = -1e9f;                                                        // screen y grows downwards
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i]);
    const mb::Transform* holder = column->child(i);
    const auto* slot = holder->gameObject().getComponent<Bonus_UI_GamePLay>();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->iconeParent->childCount(), 1);
    const mb::Transform* icon = slot->iconeParent->child(0);
    EXPECT_EQ(icon->gameObject().name(), expected[i]);
    EXPECT_TRUE(icon->find("Glyph")->gameObject().activeInHierarchy());
    EXPECT_FALSE(icon->find("Caption")->gameObject().activeSelf()) << "no caption in the fight";
    // One under the other, on screen.
    const mb::UiRect r = holder->gameObject().getComponent<mb::RectTransform>()->screenRect();
    EXPECT_FALSE(r.empty());
    EXPECT_GT(r.min.y, lastY);
    lastY = r.min.y;
  }
}

}  // namespace
