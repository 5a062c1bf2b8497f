// The menu tutorial's nine steps, and the merge finger's slide.
#include <array>

#include "field/Tuto_Merge.h"
#include "menu_fixture.h"
#include "platform/tween.h"

namespace menu_test {
namespace {

// What the player sees of the tutorial's parts after each step, in the order the game shows them.
struct Seen {
  // The order of these fields is a contract: seen() and the table of expected rows both fill them
  // by position. They are all bools, so a swapped pair would still compile and compare the wrong
  // parts.
  bool infoBuy, fingerBuy, start, buy, fingerStart, infoMerge, mergeFinger, infoHero, pointHero, infoEndless,
      pointEndless;
};

class TutorialTest : public MenuTest {
 protected:
  Seen seen() const {
    return {shown(menu->InfoBuyUnit), shown(menu->FingerBuy),        shown(menu->startButton),
            shown(menu->BuyButton),   shown(menu->FingerStart),      shown(menu->InfoMerge),
            shown(menu->mergeFinger), shown(menu->infoUpgradeHero),  shown(menu->boutonInfoUpgrade),
            shown(menu->infoEndless), shown(menu->boutonInfoEndless)};
  }
};

// Compares field by field, so a failure names the part that is wrong as well as the step.
void ExpectSeen(const Seen& got, const Seen& want, int step) {
  SCOPED_TRACE("after step " + std::to_string(step));
  EXPECT_EQ(got.infoBuy, want.infoBuy) << "InfoBuyUnit";
  EXPECT_EQ(got.fingerBuy, want.fingerBuy) << "FingerBuy";
  EXPECT_EQ(got.start, want.start) << "start button";
  EXPECT_EQ(got.buy, want.buy) << "buy button";
  EXPECT_EQ(got.fingerStart, want.fingerStart) << "FingerStart";
  EXPECT_EQ(got.infoMerge, want.infoMerge) << "InfoMerge";
  EXPECT_EQ(got.mergeFinger, want.mergeFinger) << "merge finger";
  EXPECT_EQ(got.infoHero, want.infoHero) << "infoUpgradeHero";
  EXPECT_EQ(got.pointHero, want.pointHero) << "boutonInfoUpgrade";
  EXPECT_EQ(got.infoEndless, want.infoEndless) << "infoEndless";
  EXPECT_EQ(got.pointEndless, want.pointEndless) << "boutonInfoEndless";
}

TEST_F(TutorialTest, EachStepShowsAndHidesItsPartsAndIsRemembered) {
  only(menu);
  EXPECT_FALSE(shown(menu->objTutoMenu));
  // Zero means that no step has been shown yet.
  EXPECT_EQ(menu->tutoStepShown, 0);
  // Columns as in Seen. After step 2 the buy finger is hidden with its button.
  const std::array<Seen, 9> after = {{
      /* 1 */ {true, true, false, true, false, false, false, false, false, false, false},
      /* 2 */ {false, false, true, false, true, false, false, false, false, false, false},
      /* 3 */ {false, true, false, true, false, true, false, false, false, false, false},
      /* 4 */ {false, false, false, false, false, true, true, false, false, false, false},
      /* 5 */ {false, false, true, false, true, false, false, false, false, false, false},
      /* 6 */ {false, false, true, false, true, false, false, true, true, false, false},
      /* 7 */ {false, false, true, false, true, false, false, false, false, false, false},
      /* 8 */ {false, false, true, false, true, false, false, false, false, true, true},
      /* 9 */ {false, false, true, false, true, false, false, false, false, false, false},
  }};
  // The steps run in order on one menu, so each row also depends on what earlier steps left
  // behind. Steps 6 and 8 add an info and its pointer to the row of step 5, and steps 7 and 9 take
  // them away again.
  for (int step = 1; step <= 9; ++step) {
    menu->DisplayTuToMenuStep(step);
    EXPECT_TRUE(shown(menu->objTutoMenu));
    EXPECT_EQ(menu->tutoStepShown, step);
    ExpectSeen(seen(), after[static_cast<size_t>(step - 1)], step);
  }
  const Seen before = seen();
  // There is no step 12, so the last valid number and every visible part must stay as they were.
  menu->DisplayTuToMenuStep(12);
  EXPECT_EQ(menu->tutoStepShown, 9) << "an unknown step changes nothing";
  ExpectSeen(seen(), before, 12);
}

TEST_F(TutorialTest, TheAccessButtonsPulseUntilTheirStepIsDoneAndComeBackToRest) {
  struct Case {
    int start, stop;
    // A pointer to a member lets both rows share the test; it is applied to the menu below to
    // reach the row's button.
    mb::Ref<mb::GameObject> Menu_PANEL::*button;
  };
  for (const Case& c :
       {Case{6, 7, &Menu_PANEL::upgradeHERO_AccessButton}, Case{8, 9, &Menu_PANEL::endless_AccessButton}}) {
    SCOPED_TRACE("steps " + std::to_string(c.start) + "/" + std::to_string(c.stop));
    mb::Transform& t = (menu->*c.button)->transform();
    // Taken before the pulse starts, because everything after is measured against it and the pulse
    // may not begin from a scale of exactly 1.
    const glm::vec3 rest = t.localScale();
    menu->DisplayTuToMenuStep(c.start);
    seconds(0.5);
    EXPECT_NEAR(t.localScale().x, rest.x * 1.1f, 0.02f) << "grown to 1.1 in half a second";
    seconds(0.5);
    EXPECT_NEAR(t.localScale().x, rest.x, 0.02f) << "and back";
    seconds(0.25);
    EXPECT_GT(t.localScale().x, rest.x * 1.02f) << "still pulsing";
    // Stopped at 1.25 seconds, in the middle of a pulse. The scale must be put back exactly, and
    // the tween ended, or it would go on writing the scale afterwards.
    menu->DisplayTuToMenuStep(c.stop);
    EXPECT_EQ(t.localScale(), rest);
    EXPECT_FALSE(engine.tweens().isTweening(&t));
  }
}

TEST_F(TutorialTest, TheMergeFingerSlidesToMinusTwoAndStartsOverEverySecond) {
  Tuto_Merge* merge = menu->mergeFinger.get();
  ASSERT_TRUE(merge);
  mb::Transform& finger = *merge->finger;
  // Set before the step starts, because the slide takes its starting point from where the finger
  // is at that moment. Only x moves, from 1 to -2; y must stay at 0.5.
  finger.setLocalPosition({1.f, 0.5f, 0.f});
  menu->DisplayTuToMenuStep(4);
  seconds(0.5);
  EXPECT_LT(finger.localPosition().x, 0.f);
  EXPECT_GT(finger.localPosition().x, -2.f);
  EXPECT_FLOAT_EQ(finger.localPosition().y, 0.5f);
  seconds(0.49);
  EXPECT_LT(finger.localPosition().x, -1.9f) << "almost there at the end of the second";
  // About 1.09 seconds have passed, 0.09 into the second slide. At constant speed the finger would
  // be near 1 - 3 * 0.09 = 0.73, so the bound also needs a slow start.
  seconds(0.1);
  EXPECT_GT(finger.localPosition().x, 0.8f) << "back at its start for the next slide";
  // Starting again does not take the finger's midway position as a new start.
  seconds(0.3);
  // The finger is well into its second slide here. A restart must put it back at x = 1 at once;
  // keeping the midway point would shorten the slide with each restart.
  merge->StartTutoMerge();
  EXPECT_FLOAT_EQ(finger.localPosition().x, 1.f);
}

}  // namespace
}  // namespace menu_test
