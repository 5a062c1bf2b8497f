// The buy button: its coin and rewarded forms, the field-full label, the refusal feedback and
// its hiding while a unit is carried.
#include "field/FieldManager.h"
#include "menu_fixture.h"
#include "platform/tween.h"
#include "screens/EffectUP_UI.h"

namespace menu_test {
namespace {

using mb::AdAvailability;

// These tests call the menu panel's buy-button methods directly and then read what is visible, its
// colour, position or scale. CheckCanBuy takes whether the coins suffice, whether the field has a
// place and whether a purchase has just been made; the last one delays the rewarded button.
// ShakeButtonBuy gives the refusal feedback and DisplayBuyBouton hides or restores the button
// holders. Delays and animations advance only through frames and seconds, so a check with neither
// before it tests an immediate effect. Ad availability is set through setAds before the call that
// has to see it.
class BuyTest : public MenuTest {
 protected:
  bool rewardedShown() const { return shown(menu->RewardedBuyButton); }
  bool priceShown() const { return shown(menu->textPriceBuyUnit); }
  bool fullShown() const { return shown(menu->textNoPlace); }
  glm::vec4 priceColor() const { return menu->textPriceBuyUnit->color; }
  // The floating texts the menu has launched.
  std::vector<mb::Text*> floatingTexts() {
    // The search covers the whole scene, so only effects parented directly to the menu are kept.
    std::vector<mb::Text*> out;
    for (EffectUP_UI* e : scenes().findObjectsOfType<EffectUP_UI>())
      if (e->transform().parent() == &menu->transform())
        out.push_back(e->gameObject().getComponentInChildren<mb::Text>());
    return out;
  }
};

TEST_F(BuyTest, TheAnswerSetsThePriceLabelTheFullLabelAndTheRewardedButtonAtOnce) {
  struct Case {
    const char* name;
    bool canBuy, place;
    AdAvailability ads;
    bool rewarded, price, full;
    glm::vec4 color;
  };
  // A full field outranks everything: with or without coins it shows only its own label. The
  // rewarded button needs a free place, too few coins and a ready ad, all three together.
  const Case cases[] = {
      {"field full", false, false, AdAvailability::Ready, false, false, true, Menu_PANEL::kPriceTooDear},
      {"field full with coins", true, false, AdAvailability::Ready, false, false, true,
       Menu_PANEL::kPriceTooDear},
      {"enough coins", true, true, AdAvailability::Ready, false, true, false, Menu_PANEL::kPriceAffordable},
      {"too few coins, ad ready", false, true, AdAvailability::Ready, true, true, false,
       Menu_PANEL::kPriceTooDear},
      {"too few coins, no ad", false, true, AdAvailability::Unavailable, false, true, false,
       Menu_PANEL::kPriceTooDear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from the opposite look each time.
    setAds(AdAvailability::Ready);
    // For the row "field full with coins" this asks for too few coins and a free place with an ad
    // ready, which shows the rewarded button and the price, so the second call really has to hide
    // them.
    menu->CheckCanBuy(!c.canBuy, !c.place, false);
    setAds(c.ads);
    menu->CheckCanBuy(c.canBuy, c.place, false);
    EXPECT_EQ(rewardedShown(), c.rewarded);
    EXPECT_EQ(priceShown(), c.price);
    EXPECT_EQ(fullShown(), c.full);
    // The colour matters only while the price is visible.
    if (c.price) {
      EXPECT_EQ(priceColor(), c.color);
    }
  }
}

TEST_F(BuyTest, RightAfterAPurchaseTheRewardedButtonComesHalfASecondLaterOnlyWhileItsAdIsReady) {
  for (AdAvailability ads : {AdAvailability::Ready, AdAvailability::Unavailable}) {
    SCOPED_TRACE(std::string(mb::AdService::availabilityName(ads)));
    // Starts from the affordable colour, so the red seen below comes from the next call.
    menu->CheckCanBuy(true, true, false);
    setAds(ads);
    menu->CheckCanBuy(false, true, true);
    EXPECT_FALSE(rewardedShown());
    EXPECT_EQ(priceColor(), Menu_PANEL::kPriceTooDear) << "the price turns red at once";
    // The checks at 0.4 and 0.6 seconds close in on the half-second delay from both sides.
    seconds(0.4);
    EXPECT_FALSE(rewardedShown());
    seconds(0.2);
    EXPECT_EQ(rewardedShown(), ads == AdAvailability::Ready);
  }
}

TEST_F(BuyTest, ANewerAnswerCancelsTheRewardedButtonStillOnItsWay) {
  setAds(AdAvailability::Ready);
  menu->CheckCanBuy(false, true, true);
  seconds(0.2);
  menu->CheckCanBuy(true, true, false);  // a sale brought the coins back
  // 0.7 seconds after the first call, well past the moment the cancelled button was due.
  seconds(0.5);
  EXPECT_FALSE(rewardedShown());
  menu->CheckCanBuy(false, true, true);
  seconds(0.2);
  menu->CheckCanBuy(false, false, false);  // and the field filled up meanwhile
  seconds(0.5);
  EXPECT_FALSE(rewardedShown());
  EXPECT_TRUE(fullShown());
}

TEST_F(BuyTest, ARefusedPurchaseFloatsTheTextOfItsReasonAndShakesTheButtonBackToRest) {
  struct Case {
    bool place;
    const char* text;
  };
  // With a free place the only reason left is the coins; without one the full field is named.
  for (const Case& c : {Case{true, "金币不足！"}, Case{false, "战场已满，合并或出售士兵！"}}) {
    SCOPED_TRACE(c.text);
    mb::Transform& buy = menu->BuyButton->transform();
    // Taken before the shake and compared exactly afterwards, so even a small leftover offset
    // fails.
    const glm::vec3 rest = buy.localPosition();
    menu->ShakeButtonBuy(c.place);
    frames(1);
    const auto texts = floatingTexts();
    // Exactly one text also shows that the previous case left none behind.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, c.text);
    // Lays the canvas out now, so the rectangles read next include the new text.
    mb::CanvasSystem::of(engine).layout();
    const mb::UiRect from = texts[0]->gameObject().getComponent<mb::RectTransform>()->screenRect();
    const mb::UiRect button = menu->BuyButton->getComponent<mb::RectTransform>()->screenRect();
    EXPECT_NEAR(from.center().x, button.center().x, 2.f) << "the text starts centred on the buy button";
    // Screen y grows downwards, so a text above the button has its max.y below the button's min.y.
    EXPECT_LT(from.max.y, button.min.y) << "above it, clear of it";
    seconds(0.2);
    EXPECT_NE(buy.localPosition(), rest) << "shaking";
    seconds(0.4);
    EXPECT_EQ(buy.localPosition(), rest) << "the shake ends where it began";
    seconds(0.6);
    EXPECT_TRUE(floatingTexts().empty()) << "the text is gone after its flight";
  }
}

TEST_F(BuyTest, AShakeAskedDuringAShakeStillEndsAtRest) {
  mb::Transform& buy = menu->BuyButton->transform();
  const glm::vec3 rest = buy.localPosition();
  menu->ShakeButtonBuy(true);
  // The first shake is still running here. A second one that took the displaced position as its
  // resting place would leave the button off its spot.
  seconds(0.25);
  menu->ShakeButtonBuy(true);
  seconds(0.6);
  EXPECT_EQ(buy.localPosition(), rest);
}

TEST_F(BuyTest, WithoutAnAnswerTheFieldIsAskedWhetherItHasAFreeCase) {
  menu->ShakeButtonBuy();  // no field in the scene: the coins are what is missing
  frames(1);
  ASSERT_EQ(floatingTexts().size(), 1u);
  EXPECT_EQ(floatingTexts()[0]->text, "金币不足！");
  // Lets the first text finish its flight, so the count of one below can only be the new text.
  seconds(1.5);
  FieldManager* field = scenes().create("Field")->addComponent<FieldManager>();
  FieldManager::instance = field;
  // The expected text follows the field's own answer, so the test does not depend on how a bare
  // FieldManager starts out.
  const bool free = field->HasFreePlace();
  menu->ShakeButtonBuy();
  frames(1);
  ASSERT_EQ(floatingTexts().size(), 1u);
  EXPECT_EQ(floatingTexts()[0]->text, free ? "金币不足！" : "战场已满，合并或出售士兵！");
  // The pointer is static and the fixture's TearDown does not reset it; left set, it would outlast
  // this test's field.
  FieldManager::instance = nullptr;
}

TEST_F(BuyTest, CarryingAUnitHidesTheMenuButtonsAndDroppingItBringsThemBack) {
  // Without this, an empty list would let every loop below pass unchecked.
  ASSERT_GE(menu->ListButtons.size(), 4u);
  menu->DisplayBuyBouton(false);
  seconds(0.15);
  for (const auto& holder : menu->ListButtons)
    EXPECT_EQ(holder->localScale(), glm::vec3(0.f)) << holder->name();
  menu->DisplayBuyBouton(true);
  // Shorter than the 0.15 seconds given to a full change, so the next call interrupts the buttons
  // while they are still growing.
  seconds(0.05);
  menu->DisplayBuyBouton(false);  // picked up again mid-way
  seconds(0.15);
  for (const auto& holder : menu->ListButtons)
    EXPECT_EQ(holder->localScale(), glm::vec3(0.f)) << holder->name();
  menu->DisplayBuyBouton(true);
  // After the interrupted change the scale must return to exactly 1, not to some value caught
  // mid-way.
  seconds(0.15);
  for (const auto& holder : menu->ListButtons)
    EXPECT_EQ(holder->localScale(), glm::vec3(1.f)) << holder->name();
}

}  // namespace
}  // namespace menu_test
