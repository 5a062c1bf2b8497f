// The calls to action as the game scene builds them: one screen on display at a time by
// priority, the same screen asked again hidden and shown again, unknown types ignored, the
// delayed exit button, the push ad covered while a screen shows, and the bonus video.
#include <gtest/gtest.h>

#include <string>

#include "economy/BonusManager.h"
#include "monetization/CTAManager.h"
#include "monetization/CTAScreen_Bonus.h"
#include "monetization/DisplayCTA_Button.h"
#include "monetization/NativeAdManger.h"
#include "platform/haptics.h"
#include "platform/publisher.h"
#include "platform/ui.h"
#include "screens/CTAScreensSetup.h"
#include "settings/SoundManager.h"
#include "support/engine_fixture.h"

namespace {

using mb::AdAvailability;

// Builds the sound, bonus and call-to-action managers in the test scene with ads ready and then
// puts the push ad up, so that a shown screen has something to cover. Tests ask the manager for a
// screen and judge the result by its current screen, the active objects, the push ad and the log.
// Settings and log level reach beyond one test and are restored in TearDown.
class CTATest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    saved = mb::CoreService::settings();
    // A copy of the saved settings with only the ads changed; the untouched original goes back in
    // TearDown.
    mb::PublisherSettings s = saved;
    s.ads = "ready";
    mb::CoreService::configure(s);
    mb::haptics::setEnabled(true);
    // Kept for TearDown. haptics() counts log lines, so at a level that drops debug messages every
    // count would be 0.
    savedLevel = mb::log::level();
    mb::log::setLevel(mb::LogLevel::Debug);  // where the haptic pulses are logged
    sound = scenes().create("SoundManager")->addComponent<SoundManager>();
    bonuses = scenes().create("BonusManager")->addComponent<BonusManager>();
    manager = CreateCallsToAction(scenes());
    frames(1);
    ads().OpenPushView();  // the menu's push ad is up
  }
  void TearDown() override {
    mb::AdService::close();
    mb::CoreService::configure(saved);
    mb::log::setLevel(savedLevel);
  }

  NativeAdManger& ads() { return *NativeAdManger::Instance(); }
  // Returns null when no screen carries the type. Entries of the list can be empty as well, hence
  // the check before reading one; the returned pointer gives the caller no ownership.
  CTAScreen* screenOf(CTAType type) {
    for (const auto& s : manager->AvailableCTAs)
      if (s && s->ScreenIdentifier == type) return s.get();
    return nullptr;
  }
  bool click(std::string_view button) {
    std::string error;
    return mb::CanvasSystem::of(engine).clickButton(button, error);
  }
  int haptics() { return static_cast<int>(logs.count("Haptic: medium impact")); }
  // Counts the active objects themselves, which catches a screen left standing after
  // currentCTADisplay has moved on to another.
  int shownCount() {
    int n = 0;
    for (const auto& s : manager->AvailableCTAs) n += s && s->gameObject().activeSelf() ? 1 : 0;
    return n;
  }

  mb::PublisherSettings saved;
  mb::LogLevel savedLevel = mb::LogLevel::Info;
  SoundManager* sound = nullptr;
  BonusManager* bonuses = nullptr;
  CTAManager* manager = nullptr;
};

TEST_F(CTATest, EachBonusOpensItsOwnScreenAndCoversThePushAd) {
  struct Case {
    ID_Bonus id;
    CTAType type;
  };
  for (const Case c : {Case{ID_Bonus::autoHero, CTAType::REWARDED_HERO_AUTOFIRE},
                       Case{ID_Bonus::fireRateUp, CTAType::REWARDED_FIRERATE_UP},
                       Case{ID_Bonus::CurrencyUp, CTAType::REWARDED_CURRENCY_UP}}) {
    SCOPED_TRACE(CTAManager::TypeName(c.type));
    // Restarts the pulse count for each case: showing must make it 1 and hiding 2.
    logs.clear();
    manager->DisplayCTABonus(c.id, true);
    CTAScreen* screen = screenOf(c.type);
    ASSERT_TRUE(screen);
    EXPECT_EQ(manager->currentCTADisplay.get(), screen);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_EQ(shownCount(), 1);
    EXPECT_FALSE(ads().pushViewOpen) << "the push ad is covered";
    EXPECT_EQ(sound->lastSound(), "ClosePanel");
    EXPECT_EQ(haptics(), 1);
    EXPECT_EQ(dynamic_cast<CTAScreen_Bonus*>(screen)->ID, c.id);
    EXPECT_FLOAT_EQ(screen->ExitButton->transform().localScale().x, 1.f) << "no delay asked: at once";
    manager->DisplayCTABonus(c.id, false);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_FALSE(manager->currentCTADisplay);
    EXPECT_TRUE(ads().pushViewOpen) << "and given back";
    EXPECT_EQ(haptics(), 2);
  }
}

TEST_F(CTATest, TheShownScreenAskedAgainIsHiddenAndShownAgain) {
  manager->DisplayCTA(CTAType::REWARDED_FIRERATE_UP, true, false, false);
  logs.clear();
  manager->DisplayCTA(CTAType::REWARDED_FIRERATE_UP, true, false, false);
  EXPECT_EQ(haptics(), 2) << "hidden, then shown: two pulses (and two sounds)";
  EXPECT_TRUE(screenOf(CTAType::REWARDED_FIRERATE_UP)->gameObject().activeSelf());
  EXPECT_EQ(manager->currentCTADisplay.get(), screenOf(CTAType::REWARDED_FIRERATE_UP));
  // The hide uncovers the push ad and the show covers it again, so at the end exactly one cover
  // must be in force.
  EXPECT_FALSE(ads().pushViewOpen);
}

TEST_F(CTATest, ATypeNoScreenCarriesChangesNothing) {
  manager->DisplayCTA(CTAType::REWARDED_HERO_AUTOFIRE, true, false, false);
  logs.clear();
  // NONE and the cast number 99 are both asked to show and to hide, because hiding an unknown type
  // must not take down the screen that is up.
  for (CTAType unknown : {CTAType::NONE, static_cast<CTAType>(99)}) {
    manager->DisplayCTA(unknown, true, false, false);
    manager->DisplayCTA(unknown, false, false, false);
  }
  EXPECT_EQ(manager->currentCTADisplay.get(), screenOf(CTAType::REWARDED_HERO_AUTOFIRE));
  EXPECT_EQ(shownCount(), 1);
  EXPECT_EQ(haptics(), 0);
  EXPECT_FALSE(ads().pushViewOpen);
  // A bonus is first turned into a screen type. 7 has none, so the call ends with a log line and
  // the shown screen stays.
  manager->DisplayCTABonus(static_cast<ID_Bonus>(7), true);
  EXPECT_EQ(manager->currentCTADisplay.get(), screenOf(CTAType::REWARDED_HERO_AUTOFIRE));
  EXPECT_EQ(logs.count("DisplayCTABonus : no call to action for bonus 7"), 1);
}

TEST_F(CTATest, ALowerPriorityIsDroppedAndAnEqualOrHigherOneDisplaces) {
  CTAScreen* coins = screenOf(CTAType::REWARDED_CURRENCY_UP);
  CTAScreen* fire = screenOf(CTAType::REWARDED_FIRERATE_UP);
  CTAScreen* hero = screenOf(CTAType::REWARDED_HERO_AUTOFIRE);
  // The order of priorities is asserted first, coins above fire and fire level with hero; the
  // steps below would prove nothing without it.
  ASSERT_GT(coins->priorityCTA, fire->priorityCTA);
  ASSERT_EQ(fire->priorityCTA, hero->priorityCTA);

  manager->DisplayCTA(CTAType::REWARDED_CURRENCY_UP, true, false, false);
  manager->DisplayCTA(CTAType::REWARDED_FIRERATE_UP, true, false, false);
  EXPECT_EQ(manager->currentCTADisplay.get(), coins) << "dropped";
  EXPECT_FALSE(fire->gameObject().activeSelf());
  // Taken down so that the next round starts with no screen on display and fire is not dropped
  // again.
  manager->DisplayCTA(CTAType::REWARDED_CURRENCY_UP, false, false, false);

  manager->DisplayCTA(CTAType::REWARDED_FIRERATE_UP, true, false, false);
  // Only a strictly lower priority is refused, so on a tie the newer request wins.
  manager->DisplayCTA(CTAType::REWARDED_HERO_AUTOFIRE, true, false, false);  // equal
  EXPECT_EQ(manager->currentCTADisplay.get(), hero);
  EXPECT_FALSE(fire->gameObject().activeSelf());
  manager->DisplayCTA(CTAType::REWARDED_CURRENCY_UP, true, false, false);  // higher
  EXPECT_EQ(manager->currentCTADisplay.get(), coins);
  // A displaced screen must really be switched off, not merely lose its place in
  // currentCTADisplay.
  EXPECT_EQ(shownCount(), 1);
  EXPECT_FALSE(ads().pushViewOpen) << "the last show covers the push ad";
}

TEST_F(CTATest, ADelayedExitButtonIsInvisibleForTheDelayThenGrowsIn) {
  // The last argument asks for the delayed exit button.
  manager->DisplayCTA(CTAType::REWARDED_CURRENCY_UP, true, false, true);
  mb::Transform& exit = screenOf(CTAType::REWARDED_CURRENCY_UP)->ExitButton->transform();
  EXPECT_FLOAT_EQ(exit.localScale().x, 0.f);
  // Stops 0.05 s short of the delay; the next 0.12 s end 0.07 s past it, in the middle of the
  // growth. The limit of 1.2 leaves room for the scale to overshoot before it settles at 1.
  seconds(manager->ExitButtonDelay - 0.05);
  EXPECT_FLOAT_EQ(exit.localScale().x, 0.f);
  seconds(0.12);
  const float growing = exit.localScale().x;
  EXPECT_GT(growing, 0.f);
  EXPECT_LT(growing, 1.2f);
  seconds(0.2);
  EXPECT_FLOAT_EQ(exit.localScale().x, 1.f);
  // Once grown, the button takes the press, and closing clears the manager's record along with the
  // screen.
  ASSERT_TRUE(click("cta-close"));
  EXPECT_FALSE(manager->currentCTADisplay);
  EXPECT_EQ(shownCount(), 0);
}

TEST_F(CTATest, AWatchedVideoStartsTheBonusAndClosesTheScreenAnUnfinishedOneLeavesItOpen) {
  // One screen goes through three attempts: a video cut short, no video available and a finished
  // one. Only the last may close it, so the offer stays open for another try after the first two.
  manager->DisplayCTABonus(ID_Bonus::fireRateUp, true);
  CTAScreen* screen = screenOf(CTAType::REWARDED_FIRERATE_UP);
  ASSERT_TRUE(click("cta-watch"));
  ASSERT_TRUE(mb::AdService::showing());
  EXPECT_EQ(mb::AdService::shownPlacement(), "fast_mfzs");
  mb::AdService::close();  // cut short
  // The completion comes in a later frame than the close, so a wrongly closed screen would not
  // show before these have run.
  frames(2);
  EXPECT_TRUE(screen->gameObject().activeSelf());
  EXPECT_EQ(manager->currentCTADisplay.get(), screen);
  EXPECT_EQ(logs.count("视频广告未观看完整！"), 1);

  // Now the press is turned down before any overlay appears, and the player gets the other tip.
  mb::AdService::setAvailability(AdAvailability::Unavailable);
  ASSERT_TRUE(click("cta-watch"));
  EXPECT_FALSE(mb::AdService::showing());
  EXPECT_TRUE(screen->gameObject().activeSelf());
  EXPECT_EQ(logs.count("视频广告未加载完成，请稍后再试！"), 1);

  mb::AdService::setAvailability(AdAvailability::Ready);
  ASSERT_TRUE(click("cta-watch"));
  // Runs just past the end of the countdown, because a close before that counts as unfinished.
  seconds(mb::AdService::countdownLeft() + 0.1);
  mb::AdService::close();
  frames(1);
  EXPECT_FALSE(screen->gameObject().activeSelf());
  EXPECT_FALSE(manager->currentCTADisplay);
  EXPECT_TRUE(ads().pushViewOpen);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "no bonus manager"), 0) << "handed to the bonus manager";
}

TEST(CTADurationTest, TheDurationIsSaidInMinutesWhenItIsAWholeNumberOfThem) {
  struct Case {
    int seconds;
    const char* line;
  };
  // 300 s divide evenly into 5 minutes, while 90 s leave 30 over and stay in seconds. 0 also
  // divides evenly but is still said in seconds, so it needs its own treatment.
  for (const Case c : {Case{300, "持续 5 分钟"}, Case{600, "持续 10 分钟"}, Case{60, "持续 1 分钟"},
                       Case{90, "持续 90 秒"}, Case{0, "持续 0 秒"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(CTAScreen_Bonus::DurationLine(c.seconds), c.line);
  }
}

TEST_F(CTATest, WithoutTheBonusTimerTheDurationLineStaysEmptyAndSaysWhy) {
  manager->DisplayCTABonus(ID_Bonus::CurrencyUp, true);
  // durationText is reached through the bonus screen's own type, since screenOf returns the base
  // class.
  auto* screen = dynamic_cast<CTAScreen_Bonus*>(screenOf(CTAType::REWARDED_CURRENCY_UP));
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->durationText->text, "");
  EXPECT_EQ(logs.count(mb::LogLevel::Warning, "no timer for CurrencyUp"), 1);
  EXPECT_TRUE(screen->gameObject().activeSelf()) << "the offer still shows";
}

TEST_F(CTATest, ADisplayButtonOpensItsScreen) {
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Buttons");
  mb::GameObject* go = mb::ui::create(scenes(), "open-cta", canvas);
  go->getComponent<mb::RectTransform>()->anchorAt({0.5f, 0.5f}).setSize({200.f, 100.f});
  go->addComponent<mb::UiImage>();
  go->addComponent<mb::Button>();
  DisplayCTA_Button* opener = go->addComponent<DisplayCTA_Button>();
  // Set before the first frame runs, so the button knows its screen from the start.
  opener->typeCTA = CTAType::REWARDED_FIRERATE_UP;
  frames(1);
  ASSERT_TRUE(click("open-cta"));
  EXPECT_EQ(manager->currentCTADisplay.get(), screenOf(CTAType::REWARDED_FIRERATE_UP));
  EXPECT_FLOAT_EQ(screenOf(CTAType::REWARDED_FIRERATE_UP)->ExitButton->transform().localScale().x, 1.f)
      << "no delayed exit from a button";
}

TEST_F(CTATest, CloseAllTakesEveryScreenDownSilentlyAndKeepsTheRecord) {
  manager->DisplayCTA(CTAType::REWARDED_HERO_AUTOFIRE, true, false, false);
  logs.clear();
  // The screens go down without the pulses of an ordinary hide, and currentCTADisplay still names
  // the hidden one. After this call the record alone does not tell whether a screen is visible.
  manager->CloseAll();
  EXPECT_EQ(shownCount(), 0);
  EXPECT_EQ(haptics(), 0);
  EXPECT_EQ(manager->currentCTADisplay.get(), screenOf(CTAType::REWARDED_HERO_AUTOFIRE));
}

TEST_F(CTATest, AScreenThatVetoesItselfStaysHidden) {
  // A subclass's InitCTA may set dontShow; the base screen then shows nothing.
  struct Vetoing : CTAScreen {
    void InitCTA() override { dontShow = true; }
  };
  mb::GameObject* go = scenes().create("Vetoing");
  // Switched off before the component is added, so the screen could only become active through the
  // display call below.
  go->setActive(false);
  Vetoing* screen = go->addComponent<Vetoing>();
  screen->ScreenIdentifier = static_cast<CTAType>(20);
  // Entered in the manager's list by hand. Without this the type would simply be unknown, and the
  // screen would stay hidden without its veto ever being asked.
  manager->AvailableCTAs.emplace_back(screen);
  logs.clear();
  manager->DisplayCTA(static_cast<CTAType>(20), true, false, false);
  EXPECT_FALSE(go->activeSelf());
  // The veto also has to come before the pulse, so that the player feels nothing for a screen that
  // never appears.
  EXPECT_EQ(haptics(), 0);
}

}  // namespace
