// The rewarded buttons on the real game scene: the menu's free-unit offer opens the
// choose-a-unit pop-up with three different soldiers and a watched video places the chosen
// one; the fight's nuke offer holds the fight while its video plays and drops the nuke after
// it; the premium soldiers come for a video; every video button grants exactly once per
// watched video and nothing otherwise; the registry follows the scene across a reload.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "economy/Nuke.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "flow/GameManager_Game.h"
#include "hero/Hero.h"
#include "monetization/MonetizationManager.h"
#include "monetization/RewardedNuke.h"
#include "monetization/RewardedPremiumUnit.h"
#include "monetization/RewardedUnitButtons.h"
#include "monetization/RewardedUnit_Script.h"
#include "monetization/RewardedUpgradeLVLUP.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "play.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/Menu_PANEL.h"
#include "screens/PopUP_Reward.h"
#include "screens/UIController.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace game_test {
namespace {

constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102};

// A returning player at `level` with `coins`, every kind already seen (no new-unit pop-ups).
void PreparePlayer(const std::filesystem::path& dir, int level, float coins) {
  mb::test::storeReturningPlayer(dir, level);
  auto store = mb::PrefStore::open(dir);
  store->setFloat("TotalCurrencyKey", coins);
  for (int id : kKinds) store->setInt("Unit_" + std::to_string(id) + "_1", 1);
  for (int id : kKinds) store->setInt("Unit_" + std::to_string(id) + "_2", 1);
}

int unitCount(const json& state) {
  int n = 0;
  for (const json& c : state["field"]) n += c["unit"].is_null() ? 0 : 1;
  return n;
}

int countClass(const json& state, const std::string& unitClass) {
  int n = 0;
  for (const json& c : state["field"])
    if (!c["unit"].is_null() && c["unit"]["class"] == unitClass) ++n;
  return n;
}

Menu_PANEL* Menu() {
  UIController* ui = UIController::Instance.get();
  return ui ? ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN) : nullptr;
}
Gameplay_PANEL* Fight() {
  UIController* ui = UIController::Instance.get();
  return ui ? ui->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY) : nullptr;
}

template <class T>
T* Named(const char* name) {
  for (T* b : mb::Engine::get().scenes().findObjectsOfType<T>(true))
    if (b->gameObject().name() == name) return b;
  return nullptr;
}

class RewardedPlayTest : public ::testing::Test {
 protected:
  // A rich player at level 10 puts three soldiers on the field with no ad about, then starts
  // the fight with videos ready: the nuke is not charged, so its video offer can show.
  static json StartFightWithThreeSoldiers(Play& play) {
    play.run("ads unavailable\nwait 2.5\n");
    for (int i = 0; i < 3; ++i) play.buy();
    return play.run("ads ready\nclick start\nwait 2\nstate\n").at(0);
  }
  mb::test::TempDir dir;
};

TEST_F(RewardedPlayTest, TheFreeUnitOfferShowsThreeSoldiersAndAWatchedVideoPlacesTheChosenOne) {
  // An empty field and no coins: the player most in need of a free unit.
  PreparePlayer(dir.path(), 10, 0.f);
  Play play(dir.path());
  json s = play.run("ads ready\nwait 2.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "INITIAL_STATE");
  ASSERT_EQ(unitCount(s), 0);
  Menu_PANEL* menu = Menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->RewardedBuyButton && menu->RewardedBuyButton->activeInHierarchy())
      << "no coins for a unit and a video ready: the free-unit offer shows";

  s = play.run("click buy-rewarded\nwait 0.4\nstate\n").at(0);
  ASSERT_EQ(s["popup"], "Reward");
  PopUP_Reward* popUp = menu->PopUP_Reward_.get();
  ASSERT_NE(popUp, nullptr);
  ASSERT_EQ(popUp->listButtonRewarded.size(), 3u);
  std::set<int> kinds;
  for (size_t i = 0; i < 3; ++i) {
    RewardedUnit_Script* card = popUp->listButtonRewarded[i].get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->gameObject().name(), "reward-unit-" + std::to_string(i + 1));
    EXPECT_TRUE(card->gameObject().activeInHierarchy());
    kinds.insert(card->unitToSpawn.record.IDUnit);
    EXPECT_TRUE(card->trans) << "the card shows the soldier's model";
    if (card->trans) {
      EXPECT_EQ(card->trans->transform().parent(), card->posSpawnUnit.get());
    }
    EXPECT_TRUE(card->previewCamera && card->previewCamera->enabled());
    EXPECT_EQ(card->scriptButton.get(), card->gameObject().getComponent<RewardedChooseUnit>());
  }
  EXPECT_EQ(kinds.size(), 3u) << "three different soldiers";
  const UnitData offered = popUp->listButtonRewarded[1]->unitToSpawn.record;

  // Closed early: nothing, and the pop-up stays for another try.
  s = play.run("click reward-unit-2\nstate\n").at(0);
  EXPECT_EQ(s["ad"], "level_up_mfzs");
  s = play.run("wait 1\nads close\nwait 0.4\nstate\n").at(0);
  EXPECT_EQ(unitCount(s), 0);
  EXPECT_EQ(s["popup"], "Reward");
  EXPECT_FALSE(popUp->watchedRewarded);

  // Watched to the end: that soldier on the first free case, the pop-up closed.
  s = play.run("click reward-unit-2\nwait 5.2\nclick AdClose\nwait 0.4\nstate\n").at(0);
  EXPECT_TRUE(s["ad"].is_null());
  EXPECT_TRUE(s["popup"].is_null());
  ASSERT_EQ(unitCount(s), 1);
  const int at = caseWithUnit(s);
  ASSERT_GE(at, 0);
  const json& unit = s["field"][static_cast<size_t>(at)]["unit"];
  EXPECT_EQ(unit["id"], offered.IDUnit);
  EXPECT_EQ(unit["level"], offered.lvlUnit);
  EXPECT_EQ(unit["stars"], offered.lvlStars);
  EXPECT_TRUE(popUp->watchedRewarded);
  EXPECT_EQ(play.pref(("Unit_Case" + std::to_string(at)).c_str(), -1), offered.IDUnit) << "saved at once";
  EXPECT_TRUE(menu->RewardedBuyButton->activeInHierarchy()) << "still no coins: the offer is back";
}

TEST_F(RewardedPlayTest, TheNukeOfferHoldsTheFightDuringItsVideoAndDropsTheNukeAfterIt) {
  PreparePlayer(dir.path(), 10, 1e6f);
  Play play(dir.path());
  json s = StartFightWithThreeSoldiers(play);
  ASSERT_EQ(s["state"], "IN_GAME");
  ASSERT_FALSE(s["nuke"]["ready"].get<bool>());
  Gameplay_PANEL* fight = Fight();
  ASSERT_NE(fight, nullptr);
  ASSERT_TRUE(fight->nukeRewarded && fight->nukeRewarded->activeInHierarchy())
      << "the nuke is not charged and a video is ready: the offer shows";
  RewardedNuke* offer = fight->nukeRewarded->getComponent<RewardedNuke>();
  ASSERT_NE(offer, nullptr);

  // At double speed, closed early: the fight stands still under the video, then goes on at
  // its speed, with no nuke.
  play.prefs().setInt("ID_NUKECount", 777);
  s = play.run("click speed\nclick nuke-rewarded\nstate\n").at(0);
  EXPECT_EQ(s["ad"], "dj_mfzs");
  EXPECT_EQ(s["timeScale"], 0.0);
  const double heldAt = s["time"].get<double>();
  s = play.run("wait 2\nstate\n").at(0);
  EXPECT_EQ(s["time"].get<double>(), heldAt) << "nothing moves under the video";
  s = play.run("ads close\nwait 0.2\nstate\n").at(0);
  EXPECT_TRUE(s["ad"].is_null());
  EXPECT_EQ(s["timeScale"], 2.0) << "the chosen speed comes back";
  EXPECT_TRUE(fight->canEditNukeButton) << "kills count toward the nuke again";
  s = play.run("wait 1.5\nstate\n").at(0);
  EXPECT_EQ(play.pref("ID_NUKECount", 0), 777) << "no nuke was launched";
  EXPECT_TRUE(mb::Engine::get().scenes().findObjectsOfType<Nuke>(true).empty());

  // Watched: the charge resets, the nuke drops, the fight goes on.
  s = play.run("click speed\nclick speed\nstate\n").at(0);  // x2 → x3 → x1
  ASSERT_EQ(s["timeScale"], 1.0);
  const int killsBefore = s["kills"].get<int>();
  play.prefs().setInt("AvancementNuke", 3);
  fight->currentKillUnit = 3;
  s = play.run("click nuke-rewarded\nwait 5.2\nstate\n").at(0);
  EXPECT_EQ(s["timeScale"], 0.0);
  s = play.run("click AdClose\nwait 0.2\nstate\n").at(0);
  EXPECT_TRUE(s["ad"].is_null());
  EXPECT_EQ(s["timeScale"], 1.0);
  EXPECT_EQ(play.pref("AvancementNuke", -1), 0) << "the charge was reset";
  EXPECT_NE(play.pref("ID_NUKECount", 0), 777) << "the nuke was launched";
  s = play.run("wait 4\nstate\n").at(0);
  EXPECT_GT(s["kills"].get<int>(), killsBefore);
  EXPECT_FALSE(offer->holdingFight());

  // An endless run counts no kills toward the nuke: a closed video leaves that as it is.
  GameManager_Game* game = GameManager_Game::Get();
  ASSERT_NE(game, nullptr);
  for (const bool endless : {true, false}) {
    SCOPED_TRACE(endless ? "endless" : "normal");
    game->endless = endless;
    fight->canEditNukeButton = false;
    offer->RewardedClosed();
    EXPECT_EQ(fight->canEditNukeButton, !endless);
  }
}

TEST_F(RewardedPlayTest, TheNukeOfferGivesNothingAndHoldsNothingWhenItsVideoFailsOrIsNotReady) {
  PreparePlayer(dir.path(), 10, 1e6f);
  Play play(dir.path());
  json s = StartFightWithThreeSoldiers(play);
  ASSERT_EQ(s["state"], "IN_GAME");
  Gameplay_PANEL* fight = Fight();
  ASSERT_TRUE(fight && fight->nukeRewarded);
  RewardedNuke* offer = fight->nukeRewarded->getComponent<RewardedNuke>();
  ASSERT_NE(offer, nullptr);
  for (const char* ads : {"fail", "unavailable"}) {
    SCOPED_TRACE(ads);
    play.prefs().setInt("ID_NUKECount", 777);
    play.prefs().setInt("AvancementNuke", 3);
    fight->currentKillUnit = 3;
    play.run(std::string("ads ") + ads + "\n");
    offer->CollectReward();
    s = play.run("wait 0.5\nstate\n").at(0);
    EXPECT_TRUE(s["ad"].is_null());
    EXPECT_EQ(s["timeScale"], 1.0) << "the fight goes on";
    EXPECT_FALSE(offer->holdingFight());
    s = play.run("wait 1.2\nstate\n").at(0);
    EXPECT_EQ(play.pref("ID_NUKECount", 0), 777) << "no nuke";
    EXPECT_GE(play.pref("AvancementNuke", -1), 3) << "the charge is kept (kills may add to it)";
    EXPECT_TRUE(mb::Engine::get().scenes().findObjectsOfType<Nuke>(true).empty());
  }
}

TEST_F(RewardedPlayTest, TheMenusButtonsAskForTheirVideoAFewTimesASecondNotEveryFrame) {
  // Every readiness question is a log line: the premium buttons that follow the ads must not
  // write one a frame (thousands a minute) while the menu is up.
  PreparePlayer(dir.path(), 10, 0.f);
  Play play(dir.path());
  play.run("ads ready\nwait 2.5\n");
  mb::LogCapture logs;
  constexpr float kSeconds = 10.f;
  play.run("wait " + std::to_string(kSeconds) + "\n");
  const int asked = logs.count("Check AD Ready:: </b></color>level_up_mfzs");
  EXPECT_GT(asked, 0) << "the buttons still follow the ads";
  const int buttons = 3;
  EXPECT_LE(asked, buttons * static_cast<int>(kSeconds / RewardedPremiumUnit::kReadinessPeriod + 2) + 5);
}

TEST_F(RewardedPlayTest, APremiumSoldierComesAfterAWatchedVideoAndItsButtonIsOutOfUseWithoutOne) {
  PreparePlayer(dir.path(), 10, 0.f);
  Play play(dir.path());
  json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
  RewardedPremiumUnit* spy = Named<RewardedPremiumUnit>("premium-spy");
  ASSERT_NE(spy, nullptr);
  EXPECT_FALSE(spy->offered());
  EXPECT_FALSE(spy->button()->interactable());
  ASSERT_TRUE(spy->look);
  EXPECT_FLOAT_EQ(spy->look->alpha(), RewardedPremiumUnit::kUnavailableAlpha);
  EXPECT_TRUE(spy->gameObject().activeInHierarchy()) << "it keeps its place";
  std::string error;
  EXPECT_FALSE(mb::CanvasSystem::of(mb::Engine::get()).clickButton("premium-spy", error)) << "not pressable";
  EXPECT_EQ(countClass(play.state(), "Unit_Spy"), 0);

  // A video becomes ready: the button comes to life by itself, at its next look.
  s = play.run("ads ready\nwait " + std::to_string(RewardedPremiumUnit::kReadinessPeriod + 0.1f) + "\nstate\n").at(0);
  EXPECT_TRUE(spy->offered());
  EXPECT_TRUE(spy->button()->interactable());
  EXPECT_FLOAT_EQ(spy->look->alpha(), 1.f);
  s = play.run("click premium-spy\nstate\n").at(0);
  EXPECT_EQ(s["ad"], "level_up_mfzs");
  EXPECT_EQ(countClass(s, "Unit_Spy"), 0) << "not before the video";
  s = play.run("wait 5.2\nclick AdClose\nwait 0.4\nstate\n").at(0);
  EXPECT_EQ(countClass(s, "Unit_Spy"), 1);
}

TEST_F(RewardedPlayTest, EveryVideoButtonGrantsOncePerWatchedVideoAndNothingOtherwise) {
  PreparePlayer(dir.path(), 10, 0.f);
  Play play(dir.path());
  play.run("ads unavailable\nwait 2.5\n");
  Menu_PANEL* menu = Menu();
  ASSERT_NE(menu, nullptr);
  // The upgrade screen is not built yet: its rewarded button stands on a button of its own.
  mb::GameObject* holder = mb::ui::create(mb::Engine::get().scenes(), "upgrade-video", &menu->gameObject());
  holder->addComponent<mb::Button>();
  RewardedUpgradeLVLUP* upgrade = holder->addComponent<RewardedUpgradeLVLUP>();
  upgrade->upgrade = Hero::typeUpgrade::Reload;
  play.run("wait 0.1\n");

  enum class Mode { Watched, WatchedClickedTwice, ClosedEarly, Fails, Unavailable };
  struct Case {
    const char* name;
    Mode mode;
    int grants;
  };
  const Case modes[] = {{"watched", Mode::Watched, 1},
                        {"watched, pressed twice", Mode::WatchedClickedTwice, 1},
                        {"closed early", Mode::ClosedEarly, 0},
                        {"failing", Mode::Fails, 0},
                        {"not ready", Mode::Unavailable, 0}};
  // Each button: how to press it and how many of its rewards the player holds now.
  struct Target {
    const char* name;
    std::function<void()> press;
    std::function<int()> held;
  };
  const Target targets[] = {
      {"a unit card",
       [&] {
         menu->DisplayRewardChoose(true);
         menu->PopUP_Reward_->listButtonRewarded[0]->scriptButton->CollectReward();
       },
       [&] { return unitCount(play.state()); }},
      {"a premium soldier", [&] { Named<RewardedPremiumUnit>("premium-raygun")->CollectReward(); },
       [&] { return countClass(play.state(), "Unit_Railgun"); }},
      {"a hero upgrade", [&] { upgrade->CollectReward(); },
       [&] { return Hero::instance->GetUpgrade(Hero::typeUpgrade::Reload)->lvlUpgrade; }},
  };
  for (const Target& t : targets) {
    for (const Case& c : modes) {
      SCOPED_TRACE(std::string(t.name) + ", " + c.name);
      if (std::string(t.name) == "a premium soldier" && c.mode == Mode::WatchedClickedTwice) continue;
      // A premium soldier replaces the one of its kind: count it from none each time.
      if (std::string(t.name) == "a premium soldier")
        if (FieldCase* gun = FieldManager::instance->IsUnitOnField(UnitEnum::RayGun))
          FieldManager::instance->DeleteUnitOnCase(*gun);
      play.run("wait 0.1\n");
      const int before = t.held();
      const char* ads = c.mode == Mode::Fails         ? "fail"
                        : c.mode == Mode::Unavailable ? "unavailable"
                                                      : "ready";
      play.run(std::string("ads ") + ads + "\n");
      t.press();
      if (c.mode == Mode::WatchedClickedTwice) t.press();
      if (c.mode == Mode::Watched || c.mode == Mode::WatchedClickedTwice)
        play.run("wait 5.2\nclick AdClose\nwait 0.4\n");
      else if (c.mode == Mode::ClosedEarly)
        play.run("wait 1\nads close\nwait 0.4\n");
      else
        play.run("wait 0.4\n");
      EXPECT_EQ(t.held() - before, c.grants);
      EXPECT_TRUE(play.state()["ad"].is_null());
      menu->DisplayRewardChoose(false);
    }
  }
}

TEST_F(RewardedPlayTest, TheDirectUnitButtonsPlaceTheirUnitAtOnceWithoutAVideo) {
  PreparePlayer(dir.path(), 10, 0.f);
  Play play(dir.path());
  play.run("ads unavailable\nwait 2.5\n");
  Menu_PANEL* menu = Menu();
  ASSERT_NE(menu, nullptr);
  PopUP_Reward* popUp = menu->PopUP_Reward_.get();
  ASSERT_NE(popUp, nullptr);
  struct Case {
    const char* name;
    std::function<RewardedButton*(mb::GameObject*)> make;
    int id;  // -1: any kind
    int level;
    int stars;
    bool watched;
  };
  const Case cases[] = {
      {"random unit, two stars",
       [&](mb::GameObject* go) {
         auto* b = go->addComponent<RewardedBuyRandomUnit>();
         b->popUP = popUp;
         b->lvlStars = 2;
         return b;
       },
       -1, 1, 2, true},
      {"fixed unit",
       [&](mb::GameObject* go) {
         auto* b = go->addComponent<RewardedBuyUNIT>();
         b->popUP = popUp;
         return b;
       },
       1, 2, 1, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "direct-" + std::to_string(n++);
    mb::GameObject* go =
        mb::ui::create(mb::Engine::get().scenes(), name, &popUp->PopUp_Element->gameObject());
    go->addComponent<mb::Button>();
    c.make(go);
    // No video is ready, so the menu offers none: the pop-up is opened as the offer would.
    menu->DisplayRewardChoose(true);
    const json before = play.run("wait 0.4\nstate\n").at(0);
    ASSERT_EQ(before["popup"], "Reward");
    json s = play.run("click " + name + "\nstate\n").at(0);
    EXPECT_TRUE(s["ad"].is_null()) << "no video";
    EXPECT_TRUE(s["popup"].is_null());
    EXPECT_EQ(popUp->watchedRewarded, c.watched);
    ASSERT_EQ(unitCount(s), unitCount(before) + 1);
    // The new unit: on the first case that was free.
    int at = -1;
    for (size_t i = 0; i < s["field"].size() && at < 0; ++i)
      if (before["field"][i]["unit"].is_null() && !s["field"][i]["unit"].is_null()) at = static_cast<int>(i);
    ASSERT_GE(at, 0);
    const json& unit = s["field"][static_cast<size_t>(at)]["unit"];
    if (c.id >= 0) {
      EXPECT_EQ(unit["id"], c.id);
    }
    EXPECT_EQ(unit["level"], c.level);
    EXPECT_EQ(unit["stars"], c.stars);
  }
}

TEST_F(RewardedPlayTest, TheRegistryHoldsTheButtonsOfTheSceneOnScreenAcrossAReload) {
  PreparePlayer(dir.path(), 10, 0.f);
  Play play(dir.path());
  play.run("ads unavailable\nwait 2.5\n");
  mb::Ref<MonetizationManager> manager = MonetizationManager::Instance;
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->isMonetizationEnabled());
  const size_t count = MonetizationManager::rewardedButtons.size();
  // The three premium soldiers at least (the cards and the nuke offer wait hidden until they
  // are first shown).
  EXPECT_GE(count, 3u);
  std::vector<mb::Ref<RewardedButton>> first = MonetizationManager::rewardedButtons;

  GameManager_Game::Get()->RestartGame();
  play.run("wait 2\n");
  EXPECT_EQ(MonetizationManager::Instance.get(), manager.get()) << "the first manager survives";
  EXPECT_EQ(mb::Engine::get().scenes().findObjectsOfType<MonetizationManager>(true).size(), 1u);
  for (const auto& b : first) EXPECT_FALSE(b) << "the old scene's buttons are gone";
  ASSERT_EQ(MonetizationManager::rewardedButtons.size(), count);
  for (const auto& b : MonetizationManager::rewardedButtons) {
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->inited);
  }
  // The new scene's buttons work: the cards still find their pop-up.
  Menu_PANEL* menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->PopUP_Reward_->listButtonRewarded[0]->scriptButton->popUP.get(), menu->PopUP_Reward_.get());
}

}  // namespace
}  // namespace game_test
