// Which taps the interface takes, which reach the game view, and which click.
#include <gtest/gtest.h>

#include "canvas_fixture.h"

namespace mb {
namespace {

using test::CanvasTest;

// Checks who receives a tap: a button, a panel over it, or the game view behind the interface.
// GameView registers itself for pointer events in Awake and records each one it gets, so an empty
// record means the interface kept the gesture. The HitTest fixture counts button clicks beside it,
// and most tests drive the pointer through tap() or gesture(), which run a frame per event, before
// reading the results. Later siblings lie on top, so an overlay made after the button covers it.
struct GameView : Component, GameViewPointerHandler {
  std::vector<std::string> seen;
  void Awake() override { engine().input().addGameViewHandler(*this, *this); }
  void OnPointerDown(const PointerData&) override { seen.push_back("down"); }
  void OnDrag(const PointerData&) override { seen.push_back("drag"); }
  void OnPointerUp(const PointerData&) override { seen.push_back("up"); }
};

class HitTest : public CanvasTest {
 protected:
  HitTest() {
    view = scenes().create("field")->addComponent<GameView>();
    // A 400 × 200 button at the centre: pixels (170, 430)-(370, 530).
    play = element("PlayButton", nullptr, {0.5f, 0.5f}, {400, 200});
    play->addComponent<UiImage>()->setSprite("panel");
    button = play->addComponent<Button>();
    button->onClick.add([this] { ++clicks; });
  }
  // A full-screen panel over everything.
  CanvasGroup* overlay(float alpha, bool blocks) {
    GameObject* panel = ui::create(scenes(), "Overlay", canvas);
    rect(panel).stretch();
    panel->addComponent<UiImage>()->color = {0, 0, 0, 0.6f};
    auto* group = panel->addComponent<CanvasGroup>();
    group->setAlpha(alpha);
    group->setBlocksRaycasts(blocks);
    return group;
  }

  GameView* view = nullptr;
  GameObject* play = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  const glm::vec2 onButton{270, 480};
};

TEST_F(HitTest, PanelsOverAButtonBlockOrLetThroughByTheirFlagNotTheirAlpha) {
  struct Case {
    const char* what;
    bool panel;
    float alpha;
    bool blocks;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"no panel", false, 1.f, true, 1},
      {"a blocking panel", true, 1.f, true, 0},
      {"a blocking panel faded out", true, 0.f, true, 0},
      {"a panel that does not block", true, 1.f, false, 1},
      {"a faded panel that does not block", true, 0.f, false, 1},
  };
  for (const Case& c : cases) {
    CanvasGroup* group = c.panel ? overlay(c.alpha, c.blocks) : nullptr;
    // The click count starts afresh for each case, but the view's record is not cleared, as no
    // case may add to it.
    clicks = 0;
    tap(onButton);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_TRUE(view->seen.empty()) << c.what << ": the interface kept the tap";
    if (group) {
      // The frame after the destroy clears the panel away before the next case; a blocking one
      // left behind would stop that case's click.
      scenes().destroy(&group->gameObject());
      frames(1);
    }
  }
}

TEST_F(HitTest, ATapOnNothingGoesToTheGameView) {
  tap({20, 20});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(view->seen, (std::vector<std::string>{"down", "up"}));
  // So does one through a panel that lets taps through, even over the whole screen.
  view->seen.clear();
  overlay(1.f, false);
  gesture({{20, 20}, {40, 40}});
  EXPECT_EQ(view->seen, (std::vector<std::string>{"down", "drag", "up"}));
  // A blocking one keeps it.
  view->seen.clear();
  // The earlier overlay is still there. This one is made later and so lies above it, and it blocks
  // even at alpha 0.
  overlay(0.f, true);
  tap({20, 20});
  EXPECT_TRUE(view->seen.empty());
}

TEST_F(HitTest, DisabledButtonsBlockButDoNotClick) {
  button->setInteractable(false);
  tap(onButton);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(view->seen.empty());
  // The button's own flag goes back on first, so that the group is the only thing left to disable
  // it.
  button->setInteractable(true);
  GameObject* holder = ui::create(scenes(), "Menu", canvas);
  rect(holder).stretch();
  play->transform().setParent(&holder->transform(), false);
  holder->addComponent<CanvasGroup>()->setInteractable(false);
  tap(onButton);
  EXPECT_EQ(clicks, 0) << "a group that is not interactable disables its buttons";
  holder->getComponent<CanvasGroup>()->setInteractable(true);
  tap(onButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, AButtonClicksOnlyWhenReleasedOverIt) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> path;
    int clicks;
  };
  // The button spans y 430 to 530, so (270, 700) is well below it. The press and the release must
  // both be on the button; where the pointer went in between does not count.
  const std::vector<Case> cases = {
      {"tap", {onButton}, 1},
      {"a small slide within it", {onButton, {300, 500}}, 1},
      {"dragged off and released outside", {onButton, {270, 700}}, 0},
      {"dragged off and back", {onButton, {270, 700}, {280, 490}}, 1},
      {"pressed outside and released over it", {{270, 700}, onButton}, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    gesture(c.path);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(HitTest, APressedButtonDrawsDarkerAndSmallerUntilReleased) {
  auto bounds = [&] {
    const UiDrawList& list = system().buildDrawList();
    // The bounds start inside out, so the first vertex replaces both corners. The list must not be
    // empty, since its front vertex is read below.
    UiRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const UiVertex& v : list.vertices) {
      r.min = glm::min(r.min, v.position);
      r.max = glm::max(r.max, v.position);
    }
    return std::make_pair(r, list.vertices.front().color);
  };
  const auto [restRect, restColor] = bounds();
  EXPECT_EQ(restRect, (UiRect{{170, 430}, {370, 530}}));
  engine.input().pointerDown(onButton);
  frames(1);
  const auto [heldRect, heldColor] = bounds();
  EXPECT_LT(heldRect.width(), restRect.width());
  EXPECT_GT(heldRect.width(), restRect.width() * 0.85f);
  EXPECT_EQ(heldRect.center(), restRect.center());
  EXPECT_LT(heldColor.r, restColor.r);
  EXPECT_EQ(heldColor.a, restColor.a);
  EXPECT_EQ(rect(play).screenRect(), restRect) << "the hit area does not shrink";
  // The pointer is still down here; leaving the button is enough to restore its look before the
  // release.
  engine.input().pointerMoved({270, 800});
  frames(1);
  EXPECT_EQ(bounds().first, restRect) << "dragged off: the look lets go";
  engine.input().pointerUp({270, 800});
  frames(1);
  EXPECT_EQ(bounds().first, restRect);
}

TEST_F(HitTest, ButtonsAreFoundAndClickedByName) {
  std::string error;
  EXPECT_TRUE(system().clickButton("PlayButton", error)) << error;
  EXPECT_EQ(clicks, 1);

  EXPECT_FALSE(system().clickButton("ShopButton", error));
  EXPECT_EQ(error, "there is no button named \"ShopButton\"");
  button->setInteractable(false);
  // findButton() gives null for a button that cannot be clicked, while clickButton() tells that
  // case from an unknown name in its error.
  EXPECT_EQ(system().findButton("PlayButton"), nullptr);
  EXPECT_FALSE(system().clickButton("PlayButton", error));
  EXPECT_EQ(error, "the button \"PlayButton\" is inactive or not interactable");
  button->setInteractable(true);
  play->setActive(false);
  EXPECT_FALSE(system().clickButton("PlayButton", error));
  EXPECT_EQ(clicks, 1);

  // Two of one name: the one on top.
  play->setActive(true);
  // Made later, so it is on top by order even though the two do not overlap: this one sits at the
  // bottom edge.
  GameObject* other = element("PlayButton", nullptr, {0.5f, 0.f}, {100, 100});
  other->addComponent<UiImage>();
  int otherClicks = 0;
  other->addComponent<Button>()->onClick.add([&] { ++otherClicks; });
  EXPECT_TRUE(system().clickButton("PlayButton", error));
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, ATapInCanvasCoordinatesLandsWhereTheLayoutPutTheButton) {
  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(720, 1280)}) {
    // The size is set before the points are converted. All three are 9 : 16, so the canvas centre
    // stays (540, 960); on the 540 by 960 screen it maps to (270, 480).
    engine.screen().setSize(screen);
    clicks = 0;
    tap(system().screenFromCanvas({540, 960}));  // the canvas's centre
    EXPECT_EQ(clicks, 1) << screen.x << "x" << screen.y;
    tap(system().screenFromCanvas({540, 1200}));  // below the button
    EXPECT_EQ(clicks, 1) << screen.x << "x" << screen.y;
  }
}

}  // namespace
}  // namespace mb
