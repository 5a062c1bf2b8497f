/*
 * Drives a fight display through UIController's calls, lets engine time pass, then reads back
 * fills, texts, scales and active flags. The fixture wires the panel's public references by hand
 * and registers it with a controller, so the production layout takes no part. Gauge fills and
 * banner movement are tweens that a call merely starts, so they are read after seconds() or
 * frames(); flags and counters are read straight after the call. Kill counts, the charge target
 * and the time scale carry over from one call to the next, so the order inside a test matters.
 */
#include <gtest/gtest.h>

#include "platform/storage.h"

#include "flow/GlobalDate.h"
#include "monetization/NativeAdManger.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/UIController.h"
#include "screens_fixture.h"

namespace {

using mb::GameObject;
using mb::LogLevel;

// A fight display with one small part of each kind, registered with a controller.
class GameplayTest : public mb::test::ScreensTest {
 protected:
  GameplayTest() {
    // The scope spans all the wiring below, so the components wake once their references are set;
    // waking at addComponent would find the fields still empty.
    mb::SceneManager::BuildScope scope(scenes());
    gp = panel<Gameplay_PANEL>("Gameplay", UIPanelName::GAMEPLAY);
    GameObject* root = &gp->gameObject();
    gp->jaugeOBJ = element("Jauge", root);
    gp->fillJauge = element("JaugeFill", gp->jaugeOBJ.get())->addComponent<mb::UiImage>();
    gp->countKillsObj = element("Kills", root);
    gp->bestTextObj = element("Best", root);
    gp->lifeBoss = element("Boss", root);
    gp->fillAmountBoss = element("BossFill", gp->lifeBoss.get())->addComponent<mb::UiImage>();
    gp->parentChrono = element("Chrono", root);
    gp->textChrono = element("ChronoText", gp->parentChrono.get())->addComponent<mb::Text>();
    gp->speedText = element("SpeedText", root)->addComponent<mb::Text>();
    GameObject* nuke = element("nuke", root);
    gp->nukeButton = nuke->addComponent<mb::Button>();
    gp->fillNuke = element("FillNuke", nuke)->addComponent<mb::UiImage>();
    gp->nukeTextButton = element("Label", nuke)->addComponent<mb::Text>();
    // Differs from the white the label gets once charged, so the charging test can tell the idle
    // colour from the ready one.
    gp->nukeTextButton->color = {0.5f, 0.5f, 0.5f, 1.f};
    gp->tutoPanel = element("Tuto", root);
    gp->tutoPanelTap = element("Tap", gp->tutoPanel.get());
    gp->tutoPanelShootAuto = element("Auto", gp->tutoPanel.get());
    gp->tutoNuke = {element("Arrow", root), element("Hint", root)};
    gp->hideForTutoList = {element("Speed", root)};
    GameObject* banner = element("Banner", root);
    gp->backGround = element("Back", banner)->addComponent<mb::UiImage>();
    gp->backgroundInside = element("Inside", banner)->addComponent<mb::UiImage>();
    gp->borderTop = &element("Top", banner)->transform();
    gp->borderBottom = &element("Bottom", banner)->transform();
    gp->nukeText = element("Title", banner)->addComponent<mb::Text>();
    ui = controller({gp});
  }

  static bool shown(const mb::Ref<GameObject>& go) { return go->activeSelf(); }

  Gameplay_PANEL* gp = nullptr;
  UIController* ui = nullptr;
};

TEST_F(GameplayTest, TheWaveGaugeEmptiesAsEnemiesGo) {
  struct Case {
    int wave, gone;
    float fill;
  };
  // The expected fill is (wave - gone) / wave: 10 enemies with 4 gone leave 6 / 10 = 0.6. A wave
  // of 0 has nothing to divide by and must still end at 0. The panel is reused between cases, so
  // InitJauge has to bring the fill back to 1 each time.
  for (const Case c : {Case{10, 4, 0.6f}, Case{10, 10, 0.f}, Case{3, 1, 2.f / 3.f}, Case{0, 0, 0.f}}) {
    ui->InitJauge(c.wave);
    EXPECT_FLOAT_EQ(gp->fillJauge->fillAmount, 1.f);
    ui->EditJauge(c.gone);
    // Three frames fall inside the tween, so a fill that jumped straight to its target would fail
    // here; the 0.25 s below then outlasts it.
    frames(3);
    EXPECT_GT(gp->fillJauge->fillAmount, c.fill) << "tweens over 0.2 s";
    seconds(0.25);
    EXPECT_NEAR(gp->fillJauge->fillAmount, c.fill, 1e-5f) << c.wave << " enemies, " << c.gone << " gone";
    EXPECT_EQ(gp->currentUnits, c.gone);
  }
}

TEST_F(GameplayTest, PresenterOperationsReachTheRegisteredPanel) {
  ui->InitJauge(10);
  ui->EditJauge(4);
  ui->SetSpeedButton({"x2", 2.f});
  ui->InitBossLife(1.f);
  ui->EditBossLife(0.4f);
  ui->DisplayNukeButton(false);
  seconds(0.3);
  EXPECT_NEAR(gp->fillJauge->fillAmount, 0.6f, 1e-5f);
  EXPECT_EQ(gp->speedText->text, "x2");
  EXPECT_TRUE(shown(gp->lifeBoss));
  EXPECT_FALSE(shown(gp->parentChrono));
  EXPECT_NEAR(gp->fillAmountBoss->fillAmount, 0.4f, 1e-5f);
  EXPECT_FALSE(gp->nukeButton->gameObject().activeSelf());

  // An endless run swaps the wave gauge for the kill count, and the best score stays hidden until
  // it is asked for. InitJauge further down must undo the swap, as the same panel serves both
  // modes.
  ui->InitEndLess();
  EXPECT_FALSE(shown(gp->jaugeOBJ));
  EXPECT_TRUE(shown(gp->countKillsObj));
  EXPECT_FALSE(shown(gp->bestTextObj));
  ui->DisplayBestEndless();
  EXPECT_TRUE(shown(gp->bestTextObj));
  ui->InitJauge(5);
  EXPECT_FALSE(shown(gp->countKillsObj));
}

TEST_F(GameplayTest, PresenterOperationsDoNothingWithoutTheirPanel) {
  // A controller whose GAMEPLAY is a plain panel, and another with none at all.
  UIPanel* plain = panel("Plain", UIPanelName::GAMEPLAY);
  // Relabelled so that a lookup of GAMEPLAY meets the plain panel, which has the right id but the
  // wrong type. The real display stays in the first list, so a call that reached it anyway would
  // show in the checks below.
  gp->PanelName = UIPanelName::SHOP;
  for (UIController* c : {controller({plain, gp}), controller({})}) {
    c->InitJauge(4);
    c->EditJauge(4);
    c->SetSpeedButton({"x3", 3.f});
    c->InitEndLess();
    c->InitBossLife(0.5f);
    c->StartChronoBoss(3.f);
    c->DisplayTutoGamePlay(1, true);
    c->HideTutoGamePlay();
    c->InitNukeButton(5);
    c->DisplayInfoNuke();
    c->InitGameOver();
    c->InitSuccessScreen();
    c->DisplayTuToMenuStep(1);
    c->CheckCanBuy(true, true, false);
  }
  // Gives a tween started by mistake time to move the gauge; 4 of 4 gone would have emptied it.
  seconds(0.3);
  EXPECT_FLOAT_EQ(gp->fillJauge->fillAmount, 1.f);
  EXPECT_EQ(gp->speedText->text, "");
  EXPECT_TRUE(shown(gp->jaugeOBJ));
  EXPECT_TRUE(shown(gp->tutoPanelShootAuto));
  EXPECT_TRUE(gp->nukeButton->gameObject().activeSelf());
  // StartChronoBoss logs this text when it reaches a display, so a count of zero shows that it
  // stopped earlier.
  EXPECT_EQ(logs.count("开始倒计时"), 0);
}

TEST_F(GameplayTest, BossCountdownTruncatesMinutesAndRoundsSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Minutes are cut down and the remainder is rounded on its own: 125.4 gives 2 minutes and 5.4,
  // shown as 02:05. The rounding does not carry, so 59.6 stays at 0 minutes and reads 00:60.
  for (const Case c : {Case{61.2f, "01:01"}, Case{59.6f, "00:60"}, Case{0.f, "00:00"}, Case{125.4f, "02:05"},
                       Case{600.f, "10:00"}})
    EXPECT_EQ(Gameplay_PANEL::ChronoText(c.seconds), c.text) << c.seconds;

  ui->InitBossLife(1.f);
  ui->StartChronoBoss(61.2f);
  EXPECT_EQ(logs.count(LogLevel::Error, "开始倒计时"), 1);
  EXPECT_TRUE(shown(gp->parentChrono));
  // The text is read after a frame has run; so little time passes that 61.2 still reads 01:01.
  frames(1);
  EXPECT_EQ(gp->textChrono->text, "01:01");
  EXPECT_EQ(gp->stringMinutes, "01");
  EXPECT_EQ(gp->stringSecondes, "01");
  ui->EditBossLife(0.f);
  EXPECT_FALSE(shown(gp->parentChrono)) << "a dead boss stops showing its countdown";
}

TEST_F(GameplayTest, BossCountdownRunsOnGameTimeAndHidesAtZero) {
  ui->StartChronoBoss(2.f);
  // seconds() counts real time. At half speed the first 2 s use up 1 s of the countdown, and the
  // next 2.1 s use 1.05 s, just past zero.
  engine.time().setTimeScale(0.5f);
  seconds(2.0);
  EXPECT_TRUE(shown(gp->parentChrono)) << "half speed: one second of countdown left";
  EXPECT_EQ(gp->textChrono->text, "00:01");
  seconds(2.1);
  EXPECT_FALSE(shown(gp->parentChrono));
  EXPECT_EQ(gp->textChrono->text, "00:00");
}

TEST_F(GameplayTest, ShowingTheFightDisplaySetsFightAndClosesThePushView) {
  NativeAdManger* ads = NativeAdManger::Instance();
  ASSERT_NE(ads, nullptr);
  ads->OpenPushView();
  ASSERT_TRUE(ads->pushViewOpen);

  // The instant path has to come first, while the state is still the NONE set by the base fixture
  // and the push view is open; ShowPanel changes both, after which nothing could be told apart.
  ui->ShowPanelInstantly(UIPanelName::GAMEPLAY);
  EXPECT_EQ(GlobalDate::gameState, GlobalDate::GameState::NONE) << "showing instantly does neither";
  EXPECT_TRUE(ads->pushViewOpen);

  ui->ShowPanel(UIPanelName::GAMEPLAY);
  EXPECT_EQ(GlobalDate::gameState, GlobalDate::GameState::FIGHT);
  EXPECT_FALSE(ads->pushViewOpen);
}

TEST_F(GameplayTest, FightTutorialsShowTheirPages) {
  // In spite of its name, this call opens the tap page, and it hides the objects in
  // hideForTutoList.
  ui->HideTutoGamePlay();
  EXPECT_FALSE(shown(gp->hideForTutoList[0]));
  EXPECT_TRUE(shown(gp->tutoPanel));
  EXPECT_TRUE(shown(gp->tutoPanelTap));
  EXPECT_FALSE(shown(gp->tutoPanelShootAuto));

  // The page waits for the player's first tap, in slow motion as long as it takes.
  engine.time().setTimeScale(0.2f);
  // Longer than the automatic page would last, so a tap page that timed out would be caught.
  seconds(gp->tutoPageDuration + 1.0);
  EXPECT_TRUE(shown(gp->tutoPanel));
  // Press and release get a frame each, so that an update sees both states of the pointer.
  engine.input().pointerDown({100, 100});
  frames(1);
  engine.input().pointerUp({100, 100});
  frames(1);
  EXPECT_FALSE(shown(gp->tutoPanel));

  // The automatic-fire page also goes on its own after a few seconds of real time.
  ui->DisplayTutoGamePlay(2, true);
  EXPECT_TRUE(shown(gp->tutoPanelShootAuto));
  EXPECT_FALSE(shown(gp->tutoPanelTap));
  // The time scale is still 0.2. A page that counted game time would have used only a fifth of its
  // duration by the end of these waits, so its closing shows that it runs on real time.
  seconds(gp->tutoPageDuration - 0.5f);
  EXPECT_TRUE(shown(gp->tutoPanel));
  seconds(1.0);
  EXPECT_FALSE(shown(gp->tutoPanel));
}

TEST_F(GameplayTest, NukeTutorialWaitsForTheNuke) {
  // Starts from a hidden button and frozen game time: the step has to bring the button back by
  // itself and must not depend on scaled time.
  gp->nukeButton->gameObject().setActive(false);
  engine.time().setTimeScale(0.f);
  ui->DisplayTutoGamePlay(3, true);
  for (auto& pointer : gp->tutoNuke) EXPECT_TRUE(shown(pointer));
  EXPECT_TRUE(shown(gp->tutoPanel));
  EXPECT_TRUE(gp->nukeButton->gameObject().activeSelf());
  EXPECT_TRUE(gp->nukeButton->interactable()) << "shown ready";
  // The fill is a cover over the button: 1 means no charge and 0 means ready.
  EXPECT_FLOAT_EQ(gp->fillNuke->fillAmount, 0.f);
  engine.input().pointerDown({100, 100});
  frames(1);
  engine.input().pointerUp({100, 100});
  seconds(10.0);
  EXPECT_TRUE(shown(gp->tutoPanel)) << "only the nuke ends this step";

  ui->DisplayTutoGamePlay(3, false);
  EXPECT_FALSE(shown(gp->tutoPanel));
  for (auto& pointer : gp->tutoNuke) EXPECT_FALSE(shown(pointer));
}

TEST_F(GameplayTest, AfterTheTutorialsBombTheNextNukeIsEarnedAgainstTheFirstTarget) {
  // The tutorial's fight never sets a target: the one in force is the game's first.
  ui->DisplayTutoGamePlay(3, true);
  ASSERT_TRUE(gp->nukeButton->interactable());
  // The order follows a bomb's life. The launch clears the count, the landing comes next, and the
  // kill after it must count as 1 of 25 instead of completing a charge.
  ui->DisplayInfoNuke();  // the launch: banner, button hidden and emptied
  ui->StartBackNukeCount();  // the landing
  ui->EditNukeButton();
  EXPECT_EQ(gp->currentKillUnit, 1);
  EXPECT_EQ(gp->maxNeeded, 25);
  EXPECT_FALSE(gp->nukeButton->interactable()) << "one kill is no new nuke";
  // The default of -1 tells a missing key from a stored count.
  EXPECT_EQ(mb::PlayerPrefs::GetInt("AvancementNuke", -1), 1) << "the kill is kept for the next fight";
}

TEST_F(GameplayTest, NukeButtonChargesWithKillsAndPulsesWhenReady) {
  // With a target of 3, each kill takes a third off the cover: two kills leave 1/3 and the third
  // leaves 0.
  ui->InitNukeButton(3);
  EXPECT_TRUE(gp->nukeButton->gameObject().activeSelf());
  EXPECT_FALSE(gp->nukeButton->interactable());
  EXPECT_FLOAT_EQ(gp->fillNuke->fillAmount, 1.f);
  EXPECT_EQ(gp->nukeTextButton->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.f));

  ui->EditNukeButton();
  ui->EditNukeButton();
  seconds(0.3);
  EXPECT_NEAR(gp->fillNuke->fillAmount, 1.f / 3.f, 1e-5f);
  EXPECT_FALSE(gp->nukeButton->interactable());

  ui->EditNukeButton();
  // The button becomes usable with the last kill itself, before the cover has finished its tween.
  EXPECT_TRUE(gp->nukeButton->interactable());
  EXPECT_EQ(gp->nukeTextButton->color, glm::vec4(1.f));
  EXPECT_FALSE(gp->canEditNukeButton);
  seconds(0.3);
  EXPECT_FLOAT_EQ(gp->fillNuke->fillAmount, 0.f);
  float largest = 0.f;
  // A pulse rises and falls, so one reading could land at rest; the peak over 90 frames is what
  // gets compared.
  for (int i = 0; i < 90; ++i) {
    frames(1);
    largest = std::max(largest, gp->nukeButton->transform().localScale().x);
  }
  EXPECT_GT(largest, 1.02f) << "pulses while ready";
  EXPECT_LT(largest, 1.21f);

  ui->EditNukeButton();
  EXPECT_EQ(gp->currentKillUnit, 3) << "kills past the charge are not counted";
}

TEST_F(GameplayTest, NukeBannerFlashesThenResetsAfterASecond) {
  // A target of 1 makes a single kill enough to have the nuke ready for launch.
  ui->InitNukeButton(1);
  ui->EditNukeButton();
  ASSERT_TRUE(gp->nukeButton->interactable());
  EXPECT_FLOAT_EQ(gp->borderTop->localPosition().x, 2000.f) << "the banner starts out of view";
  EXPECT_FLOAT_EQ(gp->borderBottom->localPosition().x, -2000.f);
  EXPECT_FLOAT_EQ(gp->nukeText->transform().localScale().x, 0.f);

  ui->DisplayInfoNuke();
  EXPECT_FALSE(gp->nukeButton->gameObject().activeSelf());
  EXPECT_FALSE(gp->nukeButton->interactable());
  EXPECT_EQ(gp->currentKillUnit, 0);
  EXPECT_FLOAT_EQ(gp->fillNuke->fillAmount, 1.f);
  float brightest = 0.f, brightestInside = 0.f;
  // The flashes fade again within these frames, so their peaks are tracked. The borders and title,
  // by contrast, must have arrived and stayed in place when the loop ends.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    brightest = std::max(brightest, gp->backGround->color.a);
    brightestInside = std::max(brightestInside, gp->backgroundInside->color.a);
  }
  EXPECT_NEAR(brightest, 0.3f, 0.02f);
  EXPECT_GT(brightestInside, 0.1f);
  EXPECT_NEAR(gp->borderTop->localPosition().x, 0.f, 1e-3f);
  EXPECT_NEAR(gp->borderBottom->localPosition().x, 0.f, 1e-3f);
  EXPECT_NEAR(gp->nukeText->transform().localScale().x, 1.f, 1e-3f);

  seconds(0.6);  // past 1 s
  EXPECT_FLOAT_EQ(gp->backGround->color.a, 0.f);
  EXPECT_FLOAT_EQ(gp->backgroundInside->color.a, 0.f);
  EXPECT_FLOAT_EQ(gp->borderTop->localPosition().x, 2000.f);
  EXPECT_FLOAT_EQ(gp->nukeText->transform().localScale().x, 0.f);
  // A flash tween that outlived the reset would raise the alpha again during this wait.
  seconds(0.5);
  EXPECT_FLOAT_EQ(gp->backgroundInside->color.a, 0.f) << "no flash left running";
}

TEST_F(GameplayTest, EndlessNukeButtonWaitsEmpty) {
  ui->InitNukeButtonEndLess(50);
  EXPECT_TRUE(gp->nukeButton->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(gp->fillNuke->fillAmount, 1.f);
  EXPECT_FALSE(gp->nukeButton->interactable());
  // The same call that charges the button after InitNukeButton must leave the count alone here, so
  // the button cannot become ready through kills.
  ui->EditNukeButton();
  EXPECT_EQ(gp->currentKillUnit, 0) << "kills are not counted in an endless run";
}

}  // namespace
