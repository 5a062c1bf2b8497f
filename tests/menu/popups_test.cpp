// The pop-ups over the menu: the pop-in and pop-out, the new world's stars, the new unit's
// stats and preview, and the choose-a-unit cards.
#include "field/UnitsManager.h"
#include "flow/WorldScript.h"
#include "menu_fixture.h"
#include "monetization/RewardedUnit_Script.h"
#include "screens/POPUP_NewUnit.h"
#include "screens/PopUP_NewWorld.h"
#include "screens/PopUP_Reward.h"

namespace menu_test {
namespace {

// The base set-up runs before only(menu), so the menu is acted on in a scene that is already
// prepared. The tests then open pop-ups through the menu's own members.
class PopUpTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    only(menu);
  }
  // Builds a catalogue entry from fresh data. The numbers go in as power, range, speed, so
  // Unit(name, 4, 5, 2) gives four power, five range and two speed stars. lvlStars is left at its
  // default, which the card test relies on being 1. The factory ignores the data it is handed and
  // creates a bare "UnitModel" object.
  static UnitTemplate Unit(std::string name, int power = 1, int range = 1, int speed = 1) {
    UnitData data;
    data.nameUnit = std::move(name);
    data.comment = "射得又远又准";
    data.power = power;
    data.range = range;
    data.speed = speed;
    return UnitTemplate(data, [](mb::SceneManager& s, const UnitData&) { return s.create("UnitModel"); });
  }
};

TEST_F(PopUpTest, APopUpScalesInWhenShownAndOutWhenClosedWithItsSounds) {
  PopUP_Reward& popUp = *menu->PopUP_Reward_;
  mb::Transform& window = popUp.AnimatedPart();
  ASSERT_NE(&window, &popUp.transform()) << "the window is the animated part";
  // The push view has to be open first, or the check that showing the pop-up closes it would prove
  // nothing.
  ads().OpenPushView();
  popUp.Display(true);
  EXPECT_TRUE(popUp.gameObject().activeSelf());
  EXPECT_FALSE(ads().pushViewOpen);
  EXPECT_EQ(sound->lastSound(), "OpenPanel");
  EXPECT_EQ(window.localScale(), glm::vec3(0.f));
  seconds(0.1);
  EXPECT_GT(window.localScale().x, 0.5f);
  // A quarter of a second has now passed in all. The comparison is exact, so the pop-in must land
  // on its end value and not merely come near it.
  seconds(0.15);
  EXPECT_EQ(window.localScale(), glm::vec3(1.f));

  ASSERT_TRUE(click("close"));
  EXPECT_FALSE(popUp.gameObject().activeSelf()) << "gone at once";
  EXPECT_TRUE(ads().pushViewOpen);
  EXPECT_EQ(sound->lastSound(), "ClosePanel");
  // The root went inactive at the click, yet the window must still reach zero. The pop-out
  // therefore has to run on an inactive object, and the next opening starts from a closed window.
  seconds(0.25);
  EXPECT_EQ(window.localScale(), glm::vec3(0.f));
}

// Screens that are already in the asked state leave the push ad's counter alone, so a stray
// call never shows the push ad under a screen that still covers it.
TEST_F(PopUpTest, OnlyAPopUpOrTheSettingsChangingStateMoveThePushAdCounter) {
  PopUP_Reward& popUp = *menu->PopUP_Reward_;
  ads().OpenPushView();
  // The counter holds how many screens cover the home screen: the settings make it 1, the pop-up
  // 2, and the push view returns only when both are closed and it is back at 0.
  menu->DisplaySetting(true);
  ASSERT_EQ(ads().closePushPanel, 1);
  popUp.Display(false);        // already hidden
  menu->DisplaySetting(true);  // already open
  EXPECT_EQ(ads().closePushPanel, 1);
  EXPECT_FALSE(ads().pushViewOpen) << "the settings still cover the home screen";
  popUp.Display(true);
  // The repeated call must not count again. A counter at 3 would stay at 1 after both screens
  // close, and the push view would never come back.
  popUp.Display(true);
  EXPECT_EQ(ads().closePushPanel, 2);
  popUp.Display(false);
  menu->DisplaySetting(false);
  menu->DisplaySetting(false);
  EXPECT_EQ(ads().closePushPanel, 0);
  EXPECT_TRUE(ads().pushViewOpen);
}

TEST_F(PopUpTest, ANewWorldShowsItsNameAndAsManyStarsAsItsDifficulty) {
  WorldScript world;
  world.nameWorld = "冰雪世界";
  world.icone = "flag";
  world.Difficulty = 2;
  // With false the world keeps its own difficulty, so 2 gives two stars out of the five.
  menu->DisplayPopUPWorld(world, false);
  PopUP_NewWorld& popUp = *menu->popUPWorld;
  EXPECT_TRUE(shown(popUp.gameObject()));
  EXPECT_EQ(sound->lastSound(), "OpenPOPUPNewWorld") << "its own opening sound";
  EXPECT_EQ(popUp.nameWorld->text, "冰雪世界");
  EXPECT_TRUE(shown(popUp.Stars_Parent));
  EXPECT_FALSE(shown(popUp.Skulls_Parent));
  ASSERT_EQ(popUp.listStars.size(), 5u);
  EXPECT_EQ(shownCount(popUp.listStars), 2);
  // Stars light from the front of the list: index 1 is the second star and lit, index 2 the third
  // and dark.
  EXPECT_TRUE(shown(popUp.listStars[1]));
  EXPECT_FALSE(shown(popUp.listStars[2]));
  ASSERT_TRUE(click("next-world"));
  EXPECT_FALSE(popUp.gameObject().activeSelf());
}

TEST_F(PopUpTest, AWorldDrawnOnceTheAuthoredOnesAreUsedUpShowsEveryStar) {
  WorldScript world;
  world.Difficulty = 1;
  // With true the call writes to the world it is given: Difficulty goes from 1 to 5 in the
  // caller's own object, and the stars follow the new value.
  menu->DisplayPopUPWorld(world, true);
  PopUP_NewWorld& popUp = *menu->popUPWorld;
  EXPECT_EQ(world.Difficulty, 5);
  EXPECT_EQ(shownCount(popUp.listStars), 5);
  ASSERT_TRUE(click("close"));
  EXPECT_FALSE(popUp.gameObject().activeSelf());
}

TEST_F(PopUpTest, ANewUnitShowsItsNameLineAndStatsAndClearsTheLastPreview) {
  POPUP_NewUnit& popUp = *menu->popUp;
  mb::GameObject* old = scenes().create("OldModel", popUp.spawnUnit.get());
  // The reference turns false once its object is destroyed, so it can be tested after the frame,
  // when the raw pointer may no longer be used.
  mb::Ref<mb::GameObject> oldRef(old);
  menu->DisplayPopUpNewUNIT(Unit("狙击手", 4, 5, 2));
  EXPECT_TRUE(shown(popUp.gameObject()));
  EXPECT_EQ(sound->lastSound(), "OpenPOPUPNewUnit");
  EXPECT_EQ(popUp.nameUnit->text, "狙击手");
  EXPECT_EQ(popUp.infoPlus->text, "射得又远又准");
  EXPECT_EQ(shownCount(popUp.starsPower), 4);
  EXPECT_EQ(shownCount(popUp.starsRange), 5);
  EXPECT_EQ(shownCount(popUp.starsSpeed), 2);
  frames(1);
  EXPECT_FALSE(oldRef) << "the previous preview is destroyed";

  // A unit without a model shows the stand-in icon, and no camera draws an empty stage.
  if (!popUp.previewModel()) {
    EXPECT_TRUE(shown(popUp.previewIcon));
    EXPECT_FALSE(shown(popUp.previewImage));
    EXPECT_FALSE(popUp.previewCamera->enabled());
  } else {
    EXPECT_FALSE(shown(popUp.previewIcon));
    EXPECT_TRUE(popUp.previewCamera->enabled());
    EXPECT_EQ(popUp.previewModel()->transform().parent(), popUp.spawnUnit.get());
  }
  // Closing must leave the camera off in both cases, whether a model was on the stage or not.
  ASSERT_TRUE(click("close"));
  EXPECT_FALSE(popUp.previewCamera->enabled());
}

TEST_F(PopUpTest, MoreOfferedUnitsThanCardsFillEveryCardAndLogTheRest) {
  PopUP_Reward& popUp = *menu->PopUP_Reward_;
  popUp.Display(true);
  ASSERT_EQ(popUp.listButtonRewarded.size(), 3u);
  std::vector<UnitTemplate> offered = {Unit("步枪兵"), Unit("机枪兵"), Unit("榴弹兵"), Unit("火箭兵"),
                                       Unit("坦克")};
  std::vector<UnitTemplate*> units;
  // The pointers lead into the offered vector, which is already complete. Adding a unit to it
  // after this point could move the elements and leave them dangling.
  for (UnitTemplate& u : offered) units.push_back(&u);
  // Five units meet three cards, so the first three are placed in order and 5 - 3 = 2 are logged
  // by name. The second argument is the star level given to each card.
  popUp.FillButtons(units, 2);
  for (size_t i = 0; i < 3; ++i) {
    RewardedUnit_Script& card = *popUp.listButtonRewarded[i];
    EXPECT_TRUE(shown(card.gameObject()));
    EXPECT_EQ(card.nameText->text, offered[i].record.nameUnit);
    EXPECT_EQ(card.unitToSpawn.record.lvlStars, 2);
    EXPECT_EQ(shownCount(card.starts), 2);
  }
  // The stars are written to the card's own copy of the template. Writing through the pointer
  // would change the unit for every later use of the catalogue.
  EXPECT_EQ(offered[0].record.lvlStars, 1) << "the catalogue's own template keeps its stars";
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "PopUP_Reward : no card left"), 2);
  EXPECT_EQ(logs.count("火箭兵"), 1);
  EXPECT_EQ(logs.count("坦克"), 1);
}

TEST_F(PopUpTest, OpeningTheRewardHidesLastTimesCardsAndForgetsTheWatchedAd) {
  PopUP_Reward& popUp = *menu->PopUP_Reward_;
  UnitTemplate unit = Unit("步枪兵");
  popUp.FillButtons({&unit}, 1);
  popUp.watchedRewarded = true;
  // Leaves the pop-up closed with a filled card and a set flag, so the next call is a real opening
  // that has something to clear.
  popUp.Display(false);
  menu->DisplayRewardChoose(true);  // no field in this scene: nothing to offer
  EXPECT_FALSE(popUp.watchedRewarded);
  for (const auto& card : popUp.listButtonRewarded) EXPECT_FALSE(shown(card->gameObject()));
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "PopUP_Reward : no field or unit catalogue"), 1);
}

}  // namespace
}  // namespace menu_test
