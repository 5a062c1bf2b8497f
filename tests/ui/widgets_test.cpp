// Sliders and scroll views under the pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas_fixture.h"

namespace mb {
namespace {

using test::CanvasTest;

class SliderTest : public CanvasTest {
 protected:
  SliderTest() {
    // An 800 × 80 track: pixels (70, 460)-(470, 500).
    GameObject* go = element("Volume", nullptr, {0.5f, 0.5f}, {800, 80});
    go->addComponent<UiImage>()->setSprite("bar");
    slider = go->addComponent<Slider>();
    GameObject* fill = ui::create(scenes(), "Fill", go);
    rect(fill).stretch();
    fill->addComponent<UiImage>()->setSprite("bar");
    GameObject* handle = ui::create(scenes(), "Handle", go);
    rect(handle).setAnchors({0, 0}, {0, 1}).setSize({60, 0});
    handle->addComponent<UiImage>()->setSprite("circle");
    slider->fillRect = &rect(fill);
    slider->handleRect = &rect(handle);
    slider->onValueChanged.add([this](float v) { heard.push_back(v); });
  }
  glm::vec2 along(float t) const { return {70 + 400 * t, 480}; }

  Slider* slider = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, PressingAndDraggingSetTheValueAndMoveTheFillAndHandle) {
  engine.input().pointerDown(along(0.25f));
  frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  engine.input().pointerMoved(along(0.75f));
  frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(slider->fillRect->screenRect().min.x, 70.f);
  EXPECT_FLOAT_EQ(slider->fillRect->screenRect().max.x, 370.f);
  EXPECT_FLOAT_EQ(slider->handleRect->screenRect().center().x, 370.f);
  engine.input().pointerMoved({900, 900});  // far past the end, off the track
  frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  engine.input().pointerUp({900, 900});
  frames(1);
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.f}));

  // A range with whole numbers; setting from code clamps and tells the listeners once.
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  heard.clear();
  tap(along(0.33f));
  EXPECT_FLOAT_EQ(slider->value(), 3.f);
  slider->setValue(42);
  slider->setValue(42);
  EXPECT_FLOAT_EQ(slider->value(), 10.f);
  slider->setValueWithoutNotify(5);
  EXPECT_EQ(heard, (std::vector<float>{3.f, 10.f}));
  slider->interactable = false;
  tap(along(0.9f));
  EXPECT_FLOAT_EQ(slider->value(), 5.f);
}

class ScrollTest : public CanvasTest {
 protected:
  ScrollTest() {
    // A 600 × 800 view, pixels (120, 280)-(420, 680), over content 2000 tall holding
    // ten 200-tall rows, each a button.
    GameObject* view = element("Levels", nullptr, {0.5f, 0.5f}, {600, 800});
    view->addComponent<UiImage>()->color = {0.1f, 0.1f, 0.1f, 1};
    scroll = view->addComponent<ScrollView>();
    scroll->inertia = false;
    GameObject* content = ui::create(scenes(), "Content", view);
    rect(content).setAnchors({0, 1}, {1, 1}).setPivot({0.5f, 1}).setSize({0, 2000});
    scroll->content = &rect(content);
    for (int i = 0; i < 10; ++i) {
      GameObject* row = ui::create(scenes(), "Row" + std::to_string(i), content);
      rect(row).setAnchors({0, 1}, {1, 1}).setPivot({0.5f, 1}).setSize({0, 200}).setPosition({0, -200.f * i});
      row->addComponent<UiImage>()->setSprite("panel");
      row->addComponent<Button>()->onClick.add([this, i] { clicked.push_back(i); });
    }
    contentRect = &rect(content);
  }
  float offset() const { return contentRect->anchoredPosition().y; }  // canvas units scrolled

  ScrollView* scroll = nullptr;
  RectTransform* contentRect = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollTest, DraggingScrollsWithinTheEnds) {
  // Up by 150 pixels: 300 canvas units further down the list.
  gesture({{270, 600}, {270, 550}, {270, 450}});
  EXPECT_FLOAT_EQ(offset(), 300.f);
  EXPECT_TRUE(clicked.empty()) << "a drag is not a click on the row under it";
  // Far up: stops with the last row at the bottom of the view.
  gesture({{270, 650}, {270, 300}, {270, -2000}});
  EXPECT_FLOAT_EQ(offset(), 1200.f);
  EXPECT_FLOAT_EQ(contentRect->screenRect().max.y, 680.f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 1.f, 1e-5f);
  // Far down: stops at the top.
  gesture({{270, 300}, {270, 650}, {270, 3000}});
  EXPECT_FLOAT_EQ(offset(), 0.f);
  scroll->setNormalizedPosition({0, 0.5f});
  EXPECT_FLOAT_EQ(offset(), 600.f);
}

TEST_F(ScrollTest, RowsAreClippedToTheViewForDrawingAndForTaps) {
  const UiDrawList& list = system().buildDrawList();
  // The view's own background and the rows in one draw, with no scissor.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].clip, glm::ivec4(0, 0, 0, 0));
  // Rows 0-3 show (each 100 pixels); the others lie wholly below the view and are culled.
  EXPECT_EQ(list.indices.size(), 6u + 4u * 9u * 6u);

  // Half a row further: rows 0 and 4 are cut at the view's edges, (120, 280)-(420, 680).
  scroll->setNormalizedPosition({0, 100.f / 1200.f});
  const UiDrawList& cut = system().buildDrawList();
  ASSERT_EQ(cut.commands.size(), 1u);
  glm::vec2 lo(1e9f), hi(-1e9f);
  float rowsArea = 0.f;
  for (size_t i = 6; i + 2 < cut.indices.size(); i += 3) {  // after the background's quad
    const glm::vec2 a = cut.vertices[cut.indices[i]].position, b = cut.vertices[cut.indices[i + 1]].position,
                    c = cut.vertices[cut.indices[i + 2]].position;
    rowsArea += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    for (const glm::vec2& v : {a, b, c}) lo = glm::min(lo, v), hi = glm::max(hi, v);
  }
  EXPECT_EQ(lo, glm::vec2(120, 280));
  EXPECT_EQ(hi, glm::vec2(420, 680));
  EXPECT_NEAR(rowsArea, 300.f * 400.f, 0.5f) << "the rows fill the view exactly";
  scroll->setNormalizedPosition({0, 0});

  tap({270, 330});  // row 0
  tap({270, 670});  // row 3, at the view's bottom edge
  tap({270, 690});  // row 4 would be here, but it is hidden below the view
  EXPECT_EQ(clicked, (std::vector<int>{0, 3}));
  EXPECT_EQ(system().raycast({270, 690}), nullptr);
}

TEST_F(ScrollTest, AFlickGlidesOnWithInertiaAndSlowsDown) {
  scroll->inertia = true;
  Input& in = engine.input();
  in.pointerDown({270, 650});
  frames(1);
  for (int i = 1; i <= 6; ++i) {
    in.pointerMoved({270, 650.f - 20.f * i});
    frames(1);
  }
  EXPECT_FLOAT_EQ(offset(), 240.f) << "120 pixels dragged";
  in.pointerUp({270, 530});
  frames(1);
  const float released = offset();
  EXPECT_GT(released, 240.f) << "the content glides on at once";
  frames(5);
  const float later = offset();
  EXPECT_GT(later, released);
  const float speed = glm::length(scroll->velocity());
  frames(30);
  EXPECT_LT(glm::length(scroll->velocity()), speed);
  frames(600);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.f));
  EXPECT_LE(offset(), 1200.f);
}

TEST_F(CanvasTest, AHorizontalStripScrollsSidewaysOnly) {
  // A 1000-wide view over a strip 3000 wide, anchored at its left.
  GameObject* view = element("Worlds", nullptr, {0.5f, 0.5f}, {1000, 400});  // (20, 380)-(520, 580)
  ScrollView* scroll = view->addComponent<ScrollView>();
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->inertia = false;
  GameObject* strip = ui::create(scenes(), "Strip", view);
  rect(strip).setAnchors({0, 0}, {0, 1}).setPivot({0, 0.5f}).setSize({3000, 0});
  scroll->content = &rect(strip);
  gesture({{400, 480}, {300, 500}, {200, 700}});
  EXPECT_FLOAT_EQ(rect(strip).anchoredPosition().x, -400.f);
  EXPECT_FLOAT_EQ(rect(strip).anchoredPosition().y, 0.f);
  gesture({{500, 480}, {400, 480}, {-3000, 480}});
  EXPECT_FLOAT_EQ(rect(strip).screenRect().max.x, 520.f);
  EXPECT_NEAR(scroll->normalizedPosition().x, 1.f, 1e-5f);
  gesture({{100, 480}, {200, 480}, {3000, 480}});
  EXPECT_FLOAT_EQ(rect(strip).screenRect().min.x, 20.f);
}

}  // namespace
}  // namespace mb
