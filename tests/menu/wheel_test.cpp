// The reward wheel of the result screens as the scene builds it: the zone rule and its words,
// when the wheel runs and what it offers by level and ad readiness, the plain and the
// rewarded collect with their interstitial, video and restart.
#include <string>

#include "economy/MiniGameCurrencyUI.h"
#include "flow/LevelManager.h"
#include "menu_fixture.h"
#include "platform/storage.h"

namespace menu_test {
namespace {

using mb::AdAvailability;
using Zones = std::vector<MiniGameCurrencyUI::multiplicatorAngle>;

// Each pair holds the upper bound first and the lower one second, and the needle counts as inside
// only strictly between them. So 50 belongs neither to 90..50 nor to 50..10 and gives ×1, while
// 50.01 gives ×2 and 49.99 gives ×3.
TEST(WheelZonesTest, TheZoneUnderTheNeedleHasStrictBoundsAndLaterEntriesWin) {
  // The ×2 entry carries two ranges mirrored around 0, so 70 and -70 both give 2. Nothing covers
  // -10 to -50, which is why -30 falls back to 1.
  const Zones zones{{{{90.f, 50.f}, {-50.f, -90.f}}, 2.f},
                    {{{50.f, 10.f}}, 3.f},
                    {{{10.f, -10.f}}, 5.f},
                    {{{30.f, 20.f}}, 4.f}};  // inside the ×3 zone: examined later, so it wins
  struct Case {
    float angle, multiplier;
  };
  for (const Case c :
       {Case{70.f, 2.f}, Case{-70.f, 2.f}, Case{50.f, 1.f}, Case{50.01f, 2.f}, Case{49.99f, 3.f},
        Case{10.f, 1.f}, Case{0.f, 5.f}, Case{-10.f, 1.f}, Case{-30.f, 1.f}, Case{25.f, 4.f},
        Case{20.f, 3.f} /* on a ×4 boundary inside ×3: still ×3 */, Case{90.f, 1.f}, Case{95.f, 1.f}}) {
    SCOPED_TRACE(c.angle);
    EXPECT_FLOAT_EQ(MiniGameCurrencyUI::MultiplierAt(zones, c.angle), c.multiplier);
  }
  EXPECT_FLOAT_EQ(MiniGameCurrencyUI::MultiplierAt({}, 0.f), 1.f) << "no zones: ×1";
}

// The word is the first character of the rewarded button's label: 双 turns into 双倍领取 in the sweep
// test further down.
TEST(WheelZonesTest, EachMultiplierHasItsWordAndAnyOtherTakesTheDoubleOne) {
  struct Case {
    float multiplier;
    const char* word;
  };
  // 1, 2.5 and 6 lie below, between and above the multipliers that have a word, and all three fall
  // back to the word of 2. The 1 does occur in play, when the needle stands on a boundary.
  for (const Case c : {Case{2.f, "双"}, Case{3.f, "三"}, Case{4.f, "四"}, Case{5.f, "五"}, Case{1.f, "双"},
                       Case{2.5f, "双"}, Case{6.f, "双"}}) {
    SCOPED_TRACE(c.multiplier);
    EXPECT_EQ(MiniGameCurrencyUI::MultiplierWord(c.multiplier), c.word);
  }
}

// The result screens with the coin manager and a progression at a chosen level.
class WheelTest : public MenuTest {
 protected:
  // Set in the constructor because GoogleTest runs SetUp after it, so the flag is in place before
  // the inherited set-up begins.
  WheelTest() { withCurrency = true; }
  // An open ad and the LevelManager pointer are static state that outlives one test, so both are
  // cleared here before the base class takes the rest down.
  void TearDown() override {
    mb::AdService::close();
    LevelManager::Instance = nullptr;
    MenuTest::TearDown();
  }
  // The attempt was played at `level`: a won level has already stored the next one, an
  // endless run has not.
  void atLevel(int level, bool endless = false) {
    // Played level 3 is stored as 4 after a win but as 3 after an endless run, so the same level
    // reaches the wheel through two different stored numbers.
    const int stored = endless ? level : level + 1;
    mb::PlayerPrefs::SetInt("LM_CurrentLevel", stored);
    // Created on the first call only, so a test that loops over levels keeps a single component.
    // The preference is written first and is already there when the component is added.
    if (!levels) levels = scenes().create("LevelManager")->addComponent<LevelManager>();
    // Assigned on every call, because a reused component was created under an earlier level.
    levels->CurrentLevelIndex = stored;
  }
  // A won level's screen with this pending reward.
  MiniGameCurrencyUI& win(float pending) {
    only(success);
    // The amount has to be pending before InitSuccessPanel runs, since that call fills in the
    // wheel from it: 150 comes out as the text "150".
    currency->TMPCurrency = pending;
    success->InitSuccessPanel();
    return *success->minGame;
  }
  // Being active is not enough. The plain button is switched on at scale 0 and grows in later, so
  // a scale of 0.01 or less still counts as not offered.
  static bool offered(const mb::Ref<mb::GameObject>& go) {
    return shown(go) && go->transform().localScale().x > 0.01f;
  }
  // Lets the needle run to an angle strictly inside the zone of `multiplier` (the scene's
  // dial has one at the sweep's middle for ×5).
  void sweepInto(MiniGameCurrencyUI& wheel, float multiplier) {
    // Checks the multiplier after each single frame and gives up after 600 of them, 10 s at 60
    // frames a second, so a zone that is never reached ends in a failure instead of a hang.
    for (int i = 0; i < 600 && wheel.currentMultiplicator != multiplier; ++i) frames(1);
    // A fatal assertion leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(wheel.currentMultiplicator, multiplier);
  }
  // Null until the first atLevel call. The object is created in the scene, and this is just a
  // handle to its component.
  LevelManager* levels = nullptr;
};

// The table brackets the boundary between levels 3 and 4. At 3 the wheel runs without an ad icon
// even when an ad is ready; at 4 it needs a ready ad and then shows the icon.
TEST_F(WheelTest, WhetherTheWheelRunsAndWhatItOffersGoesByLevelAndReadiness) {
  struct Case {
    int level;
    AdAvailability ads;
    bool wheel, adIcon;
  };
  for (const Case c :
       {Case{1, AdAvailability::Unavailable, true, false}, Case{3, AdAvailability::Unavailable, true, false},
        Case{3, AdAvailability::Ready, true, false}, Case{4, AdAvailability::Unavailable, false, false},
        Case{4, AdAvailability::Ready, true, true}, Case{12, AdAvailability::Ready, true, true}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " ads "
                                    << mb::AdService::availabilityName(c.ads));
    // Level and readiness go in before win(), because the panel's set-up decides from them whether
    // the wheel runs.
    atLevel(c.level);
    setAds(c.ads);
    MiniGameCurrencyUI& wheel = win(150.f);
    EXPECT_EQ(wheel.normalCurrency->text, "150");
    EXPECT_EQ(wheel.wheelRunning, c.wheel);
    EXPECT_EQ(shown(wheel.dial), c.wheel);
    EXPECT_EQ(shown(wheel.buttonRewardedCollect), c.wheel);
    EXPECT_EQ(shown(wheel.buttonNormalCollect), !c.wheel)
        << "the plain button is hidden while the wheel runs";
    // Icon, arrow colour and sweep mean something only while the wheel runs; without it the dial
    // and its button are hidden.
    if (c.wheel) {
      EXPECT_EQ(shown(wheel.adIcon), c.adIcon);
      EXPECT_EQ(wheel.arrowIcon->color,
                c.adIcon ? MiniGameCurrencyUI::kArrowWithAd : MiniGameCurrencyUI::kArrowFree);
      EXPECT_TRUE(wheel.idMoveNeedle.isPlaying());
    }
  }
}

// A stored 4 means level 3 after a win but level 4 after an endless run. Reading it the same way
// in both cases would move the free boundary by one level, which the pair 3 and 4 would show.
TEST_F(WheelTest, AnEndlessRunGoesByTheLevelItWasPlayedOn) {
  struct Case {
    int level;
    bool wheel;
  };
  for (const Case c : {Case{3, true}, Case{4, false}}) {
    SCOPED_TRACE(c.level);
    atLevel(c.level, true);
    // With no ad to be had, the level alone decides whether the wheel runs.
    setAds(AdAvailability::Unavailable);
    only(gameOver);
    currency->TMPCurrency = 90.f;
    gameOver->InitGameOver(true);
    EXPECT_EQ(gameOver->miniGameEndLess->wheelRunning, c.wheel);
  }
}

TEST_F(WheelTest, TheNeedleSweepsOnceFromStartToEndAndTheTextFollowsTheZone) {
  atLevel(2);
  MiniGameCurrencyUI& wheel = win(100.f);
  // No frame has run since win(), so the needle still stands on its start angle and the label was
  // already written during set-up.
  EXPECT_FLOAT_EQ(wheel.currentAngle, wheel.rangeAngle.x);
  EXPECT_EQ(wheel.rewardedCurrency->text, "双倍领取") << "the sweep starts in a ×2 zone";
  sweepInto(wheel, 5.f);
  EXPECT_EQ(wheel.rewardedCurrency->text, "五倍领取");
  // The bump is animated, so one more frame is run after the change of zone for the growth to
  // show.
  frames(1);
  EXPECT_GT(wheel.rewardedCurrency->transform().localScale().x, 1.f) << "the text bumps on a change";
  EXPECT_FLOAT_EQ(wheel.pivotNeedle->localEulerAngles().z, wheel.currentAngle) << "the needle turns with it";
  // The whole sweep time plus half a second is longer than whatever part of the sweep remains, and
  // it gives the last bump time to settle back to scale 1.
  seconds(wheel.timeNeedleMove + 0.5);
  EXPECT_FLOAT_EQ(wheel.currentAngle, wheel.rangeAngle.y) << "the needle rests at the end";
  EXPECT_FALSE(wheel.idMoveNeedle.isActive());
  EXPECT_FLOAT_EQ(wheel.rewardedCurrency->transform().localScale().x, 1.f);
}

TEST_F(WheelTest, ANeedleStartingOnABoundaryIsInNoZoneAndSaysDouble) {
  atLevel(2);
  // The lower bound of the scene's first zone, where the next zone starts.
  ASSERT_FALSE(success->minGame->listMultiplicator.empty());
  const float boundary = success->minGame->listMultiplicator[0].angle.at(0).y;
  // Half a degree to either side must lie in a zone. Otherwise the ×1 below could come from a gap
  // in the dial and not from the strict bounds.
  ASSERT_GT(MiniGameCurrencyUI::MultiplierAt(success->minGame->listMultiplicator, boundary + 0.5f), 1.f);
  ASSERT_GT(MiniGameCurrencyUI::MultiplierAt(success->minGame->listMultiplicator, boundary - 0.5f), 1.f);
  // Changed before win(), because set-up places the needle at rangeAngle.x.
  success->minGame->rangeAngle = {boundary, -85.f};
  MiniGameCurrencyUI& wheel = win(100.f);
  EXPECT_FLOAT_EQ(wheel.currentAngle, boundary);
  EXPECT_FLOAT_EQ(wheel.currentMultiplicator, 1.f);
  EXPECT_EQ(wheel.rewardedCurrency->text, "双倍领取");
  // No frame runs between win() and this click, so the needle cannot have left the boundary, and
  // 100 × 1 leaves the pending amount at 100.
  ASSERT_TRUE(click("collect-rewarded"));  // stopped right there: ×1
  EXPECT_FLOAT_EQ(currency->TMPCurrency, 100.f);
}

TEST_F(WheelTest, OnAFreeLevelTheRewardedCollectPaysTheMultipliedAmountAtOnceAndOnce) {
  atLevel(3);
  setAds(AdAvailability::Unavailable);
  // Payment is measured as a difference from this balance: 40 pending at ×4 must add 160.
  const float before = currency->totalCurrency;
  MiniGameCurrencyUI& wheel = win(40.f);
  sweepInto(wheel, 4.f);
  ASSERT_TRUE(click("collect-rewarded"));
  EXPECT_FALSE(mb::AdService::showing()) << "no video on the first levels";
  EXPECT_TRUE(wheel.collected);
  EXPECT_FLOAT_EQ(wheel.collectedMultiplicator, 4.f);
  // Checked straight after the click without running a frame, so the payment has to happen within
  // the click itself.
  EXPECT_FLOAT_EQ(currency->totalCurrency, before + 160.f);
  EXPECT_FALSE(wheel.idMoveNeedle.isActive()) << "the sweep stops";
  const float stopped = wheel.currentAngle;
  EXPECT_FALSE(click("collect-rewarded")) << "the rewarded button takes one press";
  EXPECT_FALSE(click("collect")) << "the plain button is never offered on the first levels";
  // 1.9 s and then another 0.2 s bracket the restart delay: not yet asked at 1.9 s, asked by 2.1
  // s. The needle must not have moved in the meantime.
  seconds(1.9);
  EXPECT_FALSE(wheel.restartAsked);
  EXPECT_FLOAT_EQ(wheel.currentAngle, stopped);
  seconds(0.2);
  EXPECT_TRUE(wheel.restartAsked);
  EXPECT_FALSE(ads().isOpenYs);
  EXPECT_FLOAT_EQ(currency->totalCurrency, before + 160.f);
}

TEST_F(WheelTest, AboveTheFreeLevelsTheVideoMustBeWatchedToItsEndToPay) {
  atLevel(6);
  setAds(AdAvailability::Ready);
  const float before = currency->totalCurrency;
  MiniGameCurrencyUI& wheel = win(30.f);
  sweepInto(wheel, 5.f);
  ASSERT_TRUE(click("collect-rewarded"));
  ASSERT_TRUE(mb::AdService::showing());
  EXPECT_EQ(mb::AdService::shownPlacement(), "double_mfzs");
  // The click alone pays nothing here; the reward hangs on the video's completion.
  EXPECT_FALSE(wheel.collected);
  const float stopped = wheel.currentAngle;
  seconds(0.5);
  EXPECT_FLOAT_EQ(wheel.currentAngle, stopped) << "the needle waits during the video";

  // Closed early: nothing is paid and the needle runs on.
  mb::AdService::close();
  // The completion arrives in a frame after the close, so the test must run some before it can
  // tell that nothing was paid.
  frames(2);
  EXPECT_FALSE(wheel.collected);
  EXPECT_FLOAT_EQ(currency->totalCurrency, before);
  frames(10);
  EXPECT_NE(wheel.currentAngle, stopped);

  // Watched to its end: paid once, at the zone the needle was stopped on.
  const float m = wheel.currentMultiplicator;
  ASSERT_TRUE(click("collect-rewarded"));
  ASSERT_TRUE(mb::AdService::showing());
  // The remaining time is asked for at this moment, and the extra 0.1 s carries the clock past
  // zero; a close before that would count as unfinished.
  seconds(mb::AdService::countdownLeft() + 0.1);
  mb::AdService::close();
  frames(1);
  EXPECT_TRUE(wheel.collected);
  EXPECT_FLOAT_EQ(wheel.collectedMultiplicator, m);
  EXPECT_FLOAT_EQ(currency->totalCurrency, before + 30.f * m);
  EXPECT_FALSE(click("collect-rewarded"));
  seconds(2.1);
  EXPECT_TRUE(wheel.restartAsked);
  EXPECT_FLOAT_EQ(currency->totalCurrency, before + 30.f * m) << "paid exactly once";
}

TEST_F(WheelTest, AFailingVideoPaysNothingAndThePlainButtonIsOfferedLate) {
  atLevel(5);
  // Fail still answers as ready, so the wheel runs above the free levels and the press goes
  // through, but the video brings no reward.
  setAds(AdAvailability::Fail);
  const float before = currency->totalCurrency;
  MiniGameCurrencyUI& wheel = win(50.f);
  ASSERT_TRUE(wheel.wheelRunning);
  EXPECT_FALSE(offered(wheel.buttonNormalCollect));
  ASSERT_TRUE(click("collect-rewarded"));
  frames(3);
  mb::AdService::close();
  frames(3);
  EXPECT_FALSE(wheel.collected);
  EXPECT_FLOAT_EQ(currency->totalCurrency, before);

  // The plain button comes after delayCollectDisplay, at scale 0, and grows in 3 s later.
  seconds(wheel.delayCollectDisplay + 0.1 - 6.0 / 60.0);
  EXPECT_TRUE(shown(wheel.buttonNormalCollect));
  EXPECT_FLOAT_EQ(wheel.buttonNormalCollect->transform().localScale().x, 0.f);
  EXPECT_FALSE(click("collect")) << "out of reach until it has grown in";
  // This reaches 2.9 s after the button was switched on, just short of the 3 s wait; the next 0.5
  // s covers the rest and the growth as well.
  seconds(2.8);
  EXPECT_FLOAT_EQ(wheel.buttonNormalCollect->transform().localScale().x, 0.f);
  seconds(0.5);
  EXPECT_NEAR(wheel.buttonNormalCollect->transform().localScale().x, MiniGameCurrencyUI::kPlainScale, 1e-4);
  ASSERT_TRUE(click("collect"));
  // The plain collect pays the bare amount whatever zone the needle is in: 50 × 1.
  EXPECT_FLOAT_EQ(wheel.collectedMultiplicator, 1.f);
  EXPECT_FLOAT_EQ(currency->totalCurrency, before + 50.f);
}

TEST_F(WheelTest, ThePlainCollectAsksForTheInterstitialOfItsScreen) {
  struct Case {
    bool endless;
    const char* placement;
  };
  for (const Case c : {Case{false, "level_win"}, Case{true, "level_fail"}}) {
    SCOPED_TRACE(c.placement);
    atLevel(8, c.endless);
    setAds(AdAvailability::Unavailable);  // no wheel: the plain button at once
    // Cleared for each pass, or the level_win line of the first pass would upset the count of 0
    // expected in the second.
    logs.clear();
    currency->TMPCurrency = 70.f;
    MiniGameCurrencyUI* wheel = nullptr;
    if (c.endless) {
      only(gameOver);
      gameOver->InitGameOver(true);
      wheel = gameOver->miniGameEndLess.get();
    } else {
      only(success);
      success->InitSuccessPanel();
      wheel = success->minGame.get();
    }
    frames(1);
    ASSERT_FALSE(wheel->wheelRunning);
    ASSERT_TRUE(click("collect"));
    EXPECT_EQ(logs.count(std::string("<color=#21FF16><b>OPEN PlaqueAD:: </b></color>") + c.placement), 1);
    EXPECT_EQ(logs.count(std::string("<color=#21FF16><b>OPEN PlaqueAD:: </b></color>") + (c.endless ? "level_win" : "level_fail")), 0);
    seconds(2.1);
    EXPECT_TRUE(wheel->restartAsked);
  }
}

TEST_F(WheelTest, APendingRewardOfZeroShowsZeroAndOnlyThePlainButton) {
  // 2 would have a free wheel and 7 a wheel with an ad, so only the zero reward can be what keeps
  // it off in both.
  for (int level : {2, 7}) {
    SCOPED_TRACE(level);
    atLevel(level);
    setAds(AdAvailability::Ready);
    const float before = currency->totalCurrency;
    MiniGameCurrencyUI& wheel = win(0.f);
    EXPECT_EQ(wheel.normalCurrency->text, "0");
    EXPECT_FALSE(wheel.wheelRunning);
    EXPECT_FALSE(shown(wheel.buttonRewardedCollect));
    EXPECT_FALSE(shown(wheel.dial));
    EXPECT_TRUE(shown(wheel.buttonNormalCollect));
    ASSERT_TRUE(click("collect"));
    EXPECT_FLOAT_EQ(currency->totalCurrency, before);
    // Lets this pass's restart delay run out before the next level uses the same screen again.
    seconds(2.1);
  }
}

TEST_F(WheelTest, HoldingTheRewardedButtonStopsTheNeedleAndLettingGoLetsItRunOn) {
  atLevel(9);
  setAds(AdAvailability::Ready);
  MiniGameCurrencyUI& wheel = win(10.f);
  // Gets the sweep under way first, so that an unchanged angle afterwards really means a stopped
  // needle.
  frames(20);
  // The two handlers are called directly before the finger is tried, which checks stop and release
  // apart from the input system.
  wheel.PressReward();
  const float held = wheel.currentAngle;
  frames(20);
  EXPECT_FLOAT_EQ(wheel.currentAngle, held);
  wheel.ContinueReward();
  frames(5);
  EXPECT_NE(wheel.currentAngle, held);

  // With a finger: held down on the button, then slid off it and lifted (no click).
  const glm::vec2 on = wheel.buttonRewardedCollect->getComponent<mb::RectTransform>()->screenRect().center();
  engine.input().pointerDown(on);
  frames(2);
  const float pressed = wheel.currentAngle;
  frames(10);
  EXPECT_FLOAT_EQ(wheel.currentAngle, pressed) << "held: the needle waits";
  // Only y changes, to a point off the button. The release must still reach the wheel although the
  // finger lifts elsewhere, or the needle would stay stopped.
  engine.input().pointerMoved({on.x, 5.f});
  frames(1);
  engine.input().pointerUp({on.x, 5.f});
  frames(5);
  EXPECT_NE(wheel.currentAngle, pressed) << "let go: it runs on";
  // With an ad ready at level 9 a real click would have started a video, so both checks show that
  // hold and release alone do not count as a press.
  EXPECT_FALSE(wheel.collected);
  EXPECT_FALSE(mb::AdService::showing());
}

}  // namespace
}  // namespace menu_test
