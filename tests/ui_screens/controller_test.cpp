/*
 * Drives UIController through its panel history, fades, overlays and safe-area margin. The fixture
 * builds three panels, and each test then creates the controller over the list it needs, calls it
 * and advances frames. Plain show and hide calls finish over time, so their results are checked
 * after a wait, while the Instantly variants are checked straight away. The controller instance
 * and the remembered bottom margin are static, so the margin outlives a destroyed controller and
 * reaches the next one.
 */
#include <gtest/gtest.h>

#include "screens/UIController.h"
#include "screens_fixture.h"

namespace {

using mb::LogLevel;
using mb::test::ScreensTest;

// Holds three panels but no controller, so a test can add panels or an offset rectangle before
// building one.
class PanelsTest : public ScreensTest {
 protected:
  PanelsTest() {
    menu = panel("Menu", UIPanelName::TITLE_SCREEN);
    shop = panel("Shop", UIPanelName::SHOP);
    over = panel("Over", UIPanelName::GAME_OVER);
  }
  // The order of the list sets the panel indices: menu is 0, shop 1 and over 2.
  UIController* make() { return ui = controller({menu, shop, over}); }

  UIPanel* menu = nullptr;
  UIPanel* shop = nullptr;
  UIPanel* over = nullptr;
  UIController* ui = nullptr;
};

TEST_F(PanelsTest, HistoryPushesAPanelOnceAndGoesBackToThePreviousOne) {
  make();
  EXPECT_EQ(UIController::Instance.get(), ui);
  // With an empty history there is no top panel, which is reported as UNDEFINED.
  EXPECT_EQ(ui->TopPanelName(), UIPanelName::UNDEFINED);

  ui->ShowPanelInstantly(UIPanelName::TITLE_SCREEN);
  // Instant and fading shows share one history, so repeating the name through the other call
  // pushes nothing.
  ui->ShowPanel(UIPanelName::TITLE_SCREEN);
  EXPECT_EQ(ui->screenHistory.size(), 1u) << "the panel on top is not pushed again";
  ui->ShowPanel(UIPanelName::SHOP);
  ui->ShowPanel(UIPanelName::SHOP);
  EXPECT_EQ(ui->screenHistory.size(), 2u);
  EXPECT_EQ(ui->TopPanelName(), UIPanelName::SHOP);
  // Long enough for the default 0.25 s fade to end. The outgoing panel is deactivated only then.
  seconds(0.5);
  EXPECT_TRUE(visible(shop));
  EXPECT_FALSE(menu->gameObject().activeSelf()) << "hidden once its fade ends";

  ui->ShowPreviousPanel();
  EXPECT_EQ(ui->screenHistory.size(), 1u);
  EXPECT_EQ(ui->TopPanelName(), UIPanelName::TITLE_SCREEN);
  seconds(0.5);
  EXPECT_TRUE(visible(menu));
  EXPECT_FALSE(shop->gameObject().activeSelf());

  // One entry is left, so there is nothing to go back to. Both variants must log, keep that entry
  // and leave the menu up.
  ui->ShowPreviousPanel();
  ui->ShowPreviousPanelInstantly();
  EXPECT_EQ(logs.count("Not enough screens in history"), 2);
  EXPECT_EQ(ui->screenHistory.size(), 1u);
  EXPECT_TRUE(visible(menu));
}

TEST_F(PanelsTest, ShowPreviousPanelInstantlySwitchesAtOnce) {
  make();
  ui->ShowPanelInstantly(UIPanelName::SHOP);
  ui->ShowPanelInstantly(UIPanelName::GAME_OVER);
  ui->ShowPreviousPanelInstantly();
  // No frame runs after the call, so the switch has to be complete when it returns.
  EXPECT_TRUE(visible(shop));
  EXPECT_FALSE(over->gameObject().activeSelf());
  EXPECT_EQ(ui->TopPanelName(), UIPanelName::SHOP);
}

TEST_F(PanelsTest, ShowPanelInstantlyLeavesExactlyTheNamedPanelVisible) {
  make();
  // Passing false keeps the earlier panels up, so all three are visible before the instant switch.
  for (UIPanelName name : {UIPanelName::TITLE_SCREEN, UIPanelName::SHOP, UIPanelName::GAME_OVER})
    ui->ShowPanel(name, false);
  seconds(0.5);
  ASSERT_TRUE(visible(menu) && visible(shop) && visible(over));

  ui->ShowPanelInstantly(UIPanelName::SHOP);
  // Checks the active flag as well as visibility: the others must be switched off, not merely
  // transparent.
  for (UIPanel* p : {menu, shop, over}) {
    EXPECT_EQ(visible(p), p == shop) << p->name();
    EXPECT_EQ(p->gameObject().activeSelf(), p == shop) << p->name();
  }
  // A leftover fade would write to the panels during these frames.
  frames(2);
  EXPECT_TRUE(visible(shop)) << "no fade left running";
}

TEST_F(PanelsTest, ShowPanelWithoutHidingKeepsTheOthers) {
  make();
  ui->ShowPanelInstantly(UIPanelName::TITLE_SCREEN);
  ui->ShowPanel(UIPanelName::GAME_OVER, false);
  seconds(0.5);
  EXPECT_TRUE(visible(menu));
  EXPECT_TRUE(visible(over));
}

TEST_F(PanelsTest, GetPanelIndexFindsTheLastPanelOfAName) {
  UIPanel* secondShop = panel("SecondShop", UIPanelName::SHOP);
  // SHOP is now at index 1 and at index 3. The later one wins, and the duplicate is logged as an
  // error.
  ui = controller({menu, shop, over, secondShop});
  EXPECT_EQ(ui->GetPanelIndex(UIPanelName::SHOP), 3);
  EXPECT_EQ(ui->GetPanelIndex(UIPanelName::TITLE_SCREEN), 0);
  // A name that no panel carries gives -1.
  EXPECT_EQ(ui->GetPanelIndex(UIPanelName::MYSTERY), -1);
  EXPECT_EQ(logs.count(LogLevel::Error, "Two panels are named SHOP"), 1);

  // Showing by name picks the same panel as GetPanelIndex, so the first shop stays hidden.
  ui->ShowPanelInstantly(UIPanelName::SHOP);
  EXPECT_TRUE(visible(secondShop));
  EXPECT_FALSE(visible(shop));
}

TEST_F(PanelsTest, AMissingPanelIsLoggedAndChangesNothing) {
  make();
  ui->ShowPanelInstantly(UIPanelName::TITLE_SCREEN);
  // A failed lookup must come before any other change: hiding the menu or pushing the name first
  // would leave an empty screen or a false history entry.
  ui->ShowPanel(UIPanelName::MYSTERY);
  ui->ShowPanelInstantly(UIPanelName::TREASURE_ROOM);
  ui->HidePanel(UIPanelName::LOTTERY);
  EXPECT_EQ(logs.count("[UIController] Panel not found : MYSTERY"), 1);
  EXPECT_EQ(logs.count("[UIController] Panel not found : TREASURE_ROOM"), 1);
  EXPECT_EQ(logs.count("[UIController] Panel not found : LOTTERY"), 1);
  // Valid indices are 0 to 2, so 7 and -1 fall outside at either end and must do nothing.
  ui->HidePanel(7);
  ui->HidePanelInstantly(-1);
  seconds(0.5);
  EXPECT_EQ(ui->screenHistory.size(), 1u);
  EXPECT_TRUE(visible(menu));
}

TEST_F(PanelsTest, HidePanelByNameAndByIndex) {
  make();
  for (UIPanelName name : {UIPanelName::TITLE_SCREEN, UIPanelName::SHOP, UIPanelName::GAME_OVER})
    ui->ShowPanelInstantly(name, false);
  ui->HidePanel(UIPanelName::SHOP);
  // Index 2 is the third panel in the list, the game-over one.
  ui->HidePanelInstantly(2);
  EXPECT_FALSE(over->gameObject().activeSelf());
  // Interaction is switched off when the hide begins, while deactivation waits for the fade to
  // end.
  EXPECT_FALSE(shop->PanelCanvasGroup()->interactable()) << "lets touches through while it fades";
  seconds(0.5);
  EXPECT_FALSE(shop->gameObject().activeSelf());
  EXPECT_TRUE(visible(menu));
}

TEST_F(PanelsTest, PanelsFadeOnUnscaledTimeWhileTheGameIsPaused) {
  make();
  ui->ShowPanelInstantly(UIPanelName::TITLE_SCREEN);
  // With game time stopped, a fade on scaled time would stay at its first value.
  engine.time().setTimeScale(0.f);

  ui->ShowPanel(UIPanelName::SHOP);
  frames(3);
  const float midway = shop->PanelCanvasGroup()->alpha();
  EXPECT_GT(midway, 0.f);
  EXPECT_LT(midway, 1.f);
  // The incoming panel takes raycasts while still partly transparent.
  EXPECT_TRUE(shop->PanelCanvasGroup()->blocksRaycasts());
  seconds(0.3);
  EXPECT_TRUE(visible(shop));
  EXPECT_FALSE(menu->gameObject().activeSelf());
  // The hidden panel is left at zero alpha and out of raycasts, as well as inactive.
  EXPECT_FLOAT_EQ(menu->PanelCanvasGroup()->alpha(), 0.f);
  EXPECT_FALSE(menu->PanelCanvasGroup()->blocksRaycasts());
}

// Records the show and hide calls a panel makes on its animations, in order and with their
// durations.
class RecordedAnimation : public UIPanelAnimation {
 public:
  // std::to_string gives six decimals, so 0.25 becomes "0.250000" and is cut to "0.25".
  void ShowAnimation(float d) override { calls.push_back("show " + std::to_string(d).substr(0, 4)); }
  void HideAnimation(float d) override { calls.push_back("hide " + std::to_string(d).substr(0, 4)); }
  std::vector<std::string> calls;
};

TEST_F(PanelsTest, PanelAnimationsPlayAlongWithTheirPanel) {
  mb::GameObject* go = element("Animated");
  go->setActive(false);  // the panel wakes, and collects its animations, when first shown
  go->addComponent<mb::CanvasGroup>();
  UIPanel* animated = go->addComponent<UIPanel>();
  animated->PanelName = UIPanelName::MYSTERY;
  // Added before the first show, since the panel collects its animations when it wakes.
  RecordedAnimation* recorded = go->addComponent<RecordedAnimation>();
  ui = controller({menu, animated});
  ui->ShowPanel(UIPanelName::MYSTERY);
  ui->HidePanelInstantly(UIPanelName::MYSTERY);
  // The plain show passes the default 0.25 s, and the instant hide passes zero.
  EXPECT_EQ(recorded->calls, (std::vector<std::string>{"show 0.25", "hide 0.00"}));
}

TEST_F(PanelsTest, CashOverlayFadesInAndOutOnUnscaledTime) {
  make();
  mb::GameObject* go = element("Cash");
  mb::CanvasGroup* cash = go->addComponent<mb::CanvasGroup>();
  // Starts transparent, so the later full alpha can come only from the fade.
  cash->setAlpha(0.f);
  ui->CashOverlay = cash;
  engine.time().setTimeScale(0.f);
  ui->ShowCashOverlay();
  seconds(0.3);
  EXPECT_FLOAT_EQ(cash->alpha(), 1.f);
  ui->HideCashOverlay();
  seconds(0.3);
  EXPECT_FLOAT_EQ(cash->alpha(), 0.f);
}

TEST_F(PanelsTest, FlashNeedsAnImageAndFadesFromWhite) {
  make();
  ui->Flash();
  EXPECT_EQ(logs.count("Can't flash because FlashImage is null"), 1);

  mb::UiImage* image = element("Flash")->addComponent<mb::UiImage>();
  image->color = {0.2f, 0.3f, 0.4f, 1.f};
  UIController* withFlash = controller({menu}, nullptr, image);
  // Creation overwrites the image's own colour, so the tint set above must be gone.
  EXPECT_EQ(image->color, glm::vec4(1.f, 1.f, 1.f, 0.f)) << "transparent white at creation";
  // Flash has to reactivate the object itself, or nothing would be drawn.
  image->gameObject().setActive(false);
  withFlash->Flash();
  EXPECT_TRUE(image->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(image->color.a, 1.f);
  seconds(0.3);
  EXPECT_FLOAT_EQ(image->color.a, 0.f);
  // Still the single line from the first controller, so the one with an image logged none.
  EXPECT_EQ(logs.count("Can't flash because FlashImage is null"), 1);
}

// ---------------------------------------------------------------- safe area

TEST_F(PanelsTest, SafeAreaAnchorsFollowTheSafeRectangleAndTheBottomOffset) {
  engine.screen().setSize({1000, 2000});
  // 20 px each side, a 80 px notch at the top and a 80 px home bar at the bottom.
  engine.screen().setSafeArea({20, 80, 960, 1840});
  mb::RectTransform* offset = element("ScreenOffset")->getComponent<mb::RectTransform>();
  ui = controller({menu}, offset);
  frames(2);  // Start re-applies the remembered margin (none yet)
  // The anchors are the safe rectangle's edges as fractions of the screen: 20/1000 and 80/2000 for
  // the minimum, 980/1000 and 1920/2000 for the maximum.
  EXPECT_NEAR(offset->anchorMin().x, 0.02f, 1e-5f);
  EXPECT_NEAR(offset->anchorMin().y, 0.04f, 1e-5f);
  EXPECT_NEAR(offset->anchorMax().x, 0.98f, 1e-5f);
  EXPECT_NEAR(offset->anchorMax().y, 0.96f, 1e-5f);

  // The call stores the margin and raises a flag; the anchors move on the next frame. 100 / 2000 ×
  // 1920 gives the 96 reference units.
  ui->SetScreenBottomOffset(100.f);
  EXPECT_TRUE(ui->scheduleUpdateOffset);
  EXPECT_FLOAT_EQ(UIController::lastBottomOffsetPIXELS, 100.f);
  EXPECT_FLOAT_EQ(UIController::lastBottomOffset, 96.f) << "100 of 2000 pixels on a 1920-high reference";
  frames(1);
  EXPECT_FALSE(ui->scheduleUpdateOffset);
  // The margin is added to the safe area's bottom edge, (80 + 96) / 2000 = 0.088, and the top edge
  // stays where it was.
  EXPECT_NEAR(offset->anchorMin().y, (80.f + 96.f) / 2000.f, 1e-5f);
  EXPECT_NEAR(offset->anchorMax().y, 0.96f, 1e-5f);

  // A new scene's controller applies the remembered margin when it starts.
  scenes().destroy(&ui->gameObject());
  // Lets the destruction finish before the next controller is created.
  frames(1);
  mb::RectTransform* nextOffset = element("NextOffset")->getComponent<mb::RectTransform>();
  controller({menu}, nextOffset);
  frames(2);
  EXPECT_FLOAT_EQ(UIController::lastBottomOffsetPIXELS, 100.f);
  EXPECT_NEAR(nextOffset->anchorMin().y, (80.f + 96.f) / 2000.f, 1e-5f);
  EXPECT_NEAR(nextOffset->anchorMax().x, 0.98f, 1e-5f);
}

TEST_F(PanelsTest, AMissingScreenOffsetIsLogged) {
  make();
  // A nonzero starting margin shows that the refused call neither stores 120 nor resets the value
  // to zero.
  UIController::lastBottomOffsetPIXELS = 40.f;
  ui->SetScreenBottomOffset(120.f);
  EXPECT_GE(logs.count(LogLevel::Error, "ScreenOffset rectangle is not set"), 1);
  EXPECT_FLOAT_EQ(UIController::lastBottomOffsetPIXELS, 40.f) << "unchanged";
  EXPECT_FALSE(ui->scheduleUpdateOffset);

  // The rect goes away after the margin was set: the next layout pass reports it once.
  mb::GameObject* offset = element("ScreenOffset");
  ui->ScreenOffset = offset->getComponent<mb::RectTransform>();
  ui->SetScreenBottomOffset(120.f);
  EXPECT_FLOAT_EQ(UIController::lastBottomOffsetPIXELS, 120.f);
  scenes().destroy(offset);
  frames(1);
  // Raises the flag again by hand. The count covers the whole test, so the repeated passes may not
  // add a second report.
  ui->scheduleUpdateOffset = true;
  frames(3);
  EXPECT_EQ(logs.count(LogLevel::Error, " SCREEN OFFSET NOT FOUND"), 1);
}

}  // namespace
