/*
 * Checks how canvas units become screen pixels, against rectangles worked out by hand: first the
 * scale factor alone, then anchors, pivots, insets, parent scales and safe areas through a whole
 * layout. Tests that read a rect change the elements or the screen, call `system().layout()` and
 * only then read `screenRect()`; the raycast test makes no such call. Anchors and positions count
 * y upwards in canvas units, while screen rects count it downwards in pixels. Unless a test sets
 * another size, its numbers are for a 540 × 960 screen, where one unit is half a pixel.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"

namespace mb {
namespace {

using test::CanvasTest;

TEST(CanvasScale, BlendsTheWidthAndHeightRatios) {
  struct Case {
    glm::vec2 screen;
    float match, scale;
  };
  // On 1080 × 1440 the width ratio is 1 and the height ratio 0.75. Match 0 takes the first, 1 the
  // second, and 0.5 their geometric mean, about 0.866, not the average 0.875. Where both ratios
  // agree, as on 2160 × 3840, the match has no effect.
  for (const Case& c : {Case{{540, 960}, 0.f, 0.5f}, Case{{540, 960}, 1.f, 0.5f},
                        Case{{1080, 1440}, 0.f, 1.f}, Case{{1080, 1440}, 1.f, 0.75f},
                        Case{{1080, 1440}, 0.5f, std::sqrt(0.75f)}, Case{{2160, 3840}, 0.3f, 2.f}})
    EXPECT_NEAR(canvasScaleFactor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// The size delta is added to the span between the anchors: with both anchors at one point it is
// the size itself, while across a full width of 1080 a delta of -60 leaves 1020.
struct LayoutCase {
  const char* what;
  glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  UiRect at540x960;    // scale 0.5, canvas 1080 × 1920 units
  UiRect at1080x1440;  // scale 1, canvas 1080 × 1440 units (wider than 9:16)
};

TEST_F(CanvasTest, AnchorsPivotsAndSizesGiveScreenRectangles) {
  // Take the off-centre pivot at 1080 × 1440: it sits at (540, 720) with a quarter of the 400
  // units to its left and three quarters below it, so x runs from 440 to 840 and y from 620 to
  // 1020.
  const std::vector<LayoutCase> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       {{220, 455}, {320, 505}}, {{440, 670}, {640, 770}}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
       {{5, 925}, {55, 950}}, {{10, 1370}, {110, 1420}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
       {{485, 10}, {535, 35}}, {{970, 20}, {1070, 70}}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 10}, {-60, -140},
       {{20, 30}, {530, 920}}, {{40, 60}, {1060, 1360}}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-100, 200},
       {{25, 25}, {515, 125}}, {{50, 50}, {1030, 250}}},
      {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {400, 400},
       {{220, 430}, {420, 630}}, {{440, 620}, {840, 1020}}},
  };
  GameObject* go = ui::create(scenes(), "box", canvas);
  RectTransform& rt = rect(go);
  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1440)}) {
    engine.screen().setSize(screen);
    for (const LayoutCase& c : cases) {
      // Sets all five inputs each time, because one element serves every case and would otherwise
      // keep values from the case before.
      rt.setAnchors(c.anchorMin, c.anchorMax).setPivot(c.pivot).setPosition(c.position).setSize(c.sizeDelta);
      system().layout();
      const UiRect want = screen.x == 540 ? c.at540x960 : c.at1080x1440;
      EXPECT_EQ(rt.screenRect(), want) << c.what << " at " << screen.x << "x" << screen.y << ": got ("
                                       << rt.screenRect().min.x << ", " << rt.screenRect().min.y << ")-("
                                       << rt.screenRect().max.x << ", " << rt.screenRect().max.y << ")";
    }
  }
}

TEST_F(CanvasTest, StretchInsetsAndParentsScaleTheirChildren) {
  GameObject* panel = ui::create(scenes(), "panel", canvas);
  rect(panel).stretch(40, 60, 20, 80);  // left, top, right, bottom
  GameObject* child = element("child", panel, {0, 1}, {100, 100});  // top-left corner
  system().layout();
  // At half a pixel per unit the insets are 20, 30, 10 and 40 pixels. The size on the next line
  // stays in canvas units: 1080 - 60 by 1920 - 140.
  EXPECT_EQ(rect(panel).screenRect(), (UiRect{{20, 30}, {530, 920}}));
  EXPECT_EQ(rect(panel).rectSize(), glm::vec2(1020, 1780));
  EXPECT_EQ(rect(child).screenRect(), (UiRect{{20, 30}, {70, 80}}));

  // A parent scaled by 2 about its centre takes its children along; a local position
  // moves an element like its anchored position does.
  panel->transform().setLocalScale({2, 2, 1});
  system().layout();
  const glm::vec2 c = rect(panel).screenRect().center();
  EXPECT_EQ(c, glm::vec2(275, 475));
  // Each corner moves to twice its distance from the centre, so the child lands at (-235,
  // -415)-(-135, -315): a rect off the screen is reported as it is, not cut.
  EXPECT_EQ(rect(child).screenRect(), (UiRect{c + 2.f * (glm::vec2(20, 30) - c), c + 2.f * (glm::vec2(70, 80) - c)}));
  panel->transform().setLocalScale({1, 1, 1});
  // 100 units right and 100 down, y being upwards here, which is 50 pixels each way.
  child->transform().setLocalPosition({100, -100, 0});
  system().layout();
  EXPECT_EQ(rect(child).screenRect(), (UiRect{{70, 80}, {120, 130}}));
}

TEST_F(CanvasTest, ASafeAreaPanelKeepsItsChildrenOutOfTheNotch) {
  engine.screen().setSafeArea({0, 44, 540, 882});  // x, y, width, height
  GameObject* safe = ui::create(scenes(), "safe", canvas);
  safe->addComponent<SafeArea>();
  GameObject* topBar = ui::create(scenes(), "topBar", safe);
  rect(topBar).setAnchors({0, 1}, {1, 1}).setPivot({0.5f, 1}).setSize({0, 120});
  GameObject* bottomBar = ui::create(scenes(), "bottomBar", safe);
  rect(bottomBar).setAnchors({0, 0}, {1, 0}).setPivot({0.5f, 0}).setSize({0, 120});
  system().layout();
  // The area starts at y 44 and is 882 high, so it ends at 926. The bars' 120 units make 60
  // pixels, measured from these edges and not from the screen's.
  EXPECT_EQ(rect(safe).screenRect(), (UiRect{{0, 44}, {540, 926}}));
  EXPECT_EQ(rect(topBar).screenRect(), (UiRect{{0, 44}, {540, 104}}));
  EXPECT_EQ(rect(bottomBar).screenRect(), (UiRect{{0, 866}, {540, 926}}));
  // Without a safe area the panel is the whole screen.
  engine.screen().setSafeArea({0, 0, 0, 0});
  system().layout();
  EXPECT_EQ(rect(safe).screenRect(), (UiRect{{0, 0}, {540, 960}}));
}

TEST_F(CanvasTest, CanvasCoordinatesMapToThePixelsOfTheScreen) {
  EXPECT_EQ(system().screenFromCanvas({540, 960}), glm::vec2(270, 480));
  EXPECT_EQ(system().canvasFromScreen({270, 480}), glm::vec2(540, 960));
  engine.screen().setSize({1080, 1440});
  // At scale 1 the y of 960 stays 960, although the canvas is now 1440 units high. These
  // coordinates therefore count down from the top, unlike anchored positions.
  EXPECT_EQ(system().screenFromCanvas({540, 960}), glm::vec2(540, 960));
}

TEST_F(CanvasTest, InactiveObjectsAreLeftOutAndLaterSiblingsComeLater) {
  GameObject* a = element("a", nullptr, {0.5f, 0.5f}, {100, 100});
  a->addComponent<UiImage>();
  GameObject* b = element("b", nullptr, {0.5f, 0.5f}, {100, 100});
  b->addComponent<UiImage>();
  // Both squares cover the middle of the screen, so only sibling order decides.
  EXPECT_EQ(system().raycast({270, 480}), b);
  b->transform().setSiblingIndex(0);
  EXPECT_EQ(system().raycast({270, 480}), a);
  a->setActive(false);
  EXPECT_EQ(system().raycast({270, 480}), b);

  // A canvas with a higher sorting order is drawn after and hit before, whenever it was made.
  GameObject* popups = ui::createCanvas(scenes(), "Popups");
  popups->getComponent<Canvas>()->sortingOrder = 10;
  GameObject* popup = ui::create(scenes(), "popup", popups);
  popup->addComponent<UiImage>();
  GameObject* background = ui::createCanvas(scenes(), "Background");
  background->getComponent<Canvas>()->sortingOrder = -10;
  // The image sits on the canvas object itself and fills the screen. Its blue marks its vertices
  // in the draw list below.
  background->addComponent<UiImage>()->color = {0, 0, 1, 1};
  EXPECT_EQ(system().raycast({270, 480}), popup);
  popups->setActive(false);
  EXPECT_EQ(system().raycast({270, 480}), b);
  // Outside the 50-pixel square of `b`, so the pointer falls through to the canvas with the lowest
  // order, even though it was made last.
  EXPECT_EQ(system().raycast({10, 10}), background);
  EXPECT_EQ(system().buildDrawList().vertices.front().color, glm::vec4(0, 0, 1, 1)) << "drawn first";
}

}  // namespace
}  // namespace mb
