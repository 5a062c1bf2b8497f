// The layout keeps what it worked out until something it reads changes: each input of the
// layout, changed after a first layout, shows in the rects, hit targets and buttons read
// next, exactly as a layout afresh has them; a layout with nothing changed lays out nothing,
// a change lays out only the changed element's subtree, and a change of the tree's shape
// only the canvas it happened in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "platform/engine.h"

namespace mb {
namespace {

using test::CanvasTest;

class IncrementalLayout : public CanvasTest {
 protected:
  void SetUp() override { engine.screen().setSize({1080, 1920}); }  // one pixel per canvas unit

  // Pixels (y down):  panel (340, 760)-(740, 1160), catching the pointer
  //                     box (440, 860)-(640, 1060), a panel group, catching
  //                       shade, filling the box, catching; drawn below the button
  //                       btn (490, 910)-(590, 1010), a button, catching
  //                         label (490, 960)-(540, 1010), a text
  //                         tip (590, 860)-(640, 910), past the button's corner, catching
  //                     track (340, 1120)-(740, 1160), a slider with its fill
  //                   safe: a safe area;  corner (0, 0)-(100, 100), catching
  // and over them all a second canvas, `overlay`, with `cover` at (0, 0)-(100, 100).
  void build() {
    panel = element("panel", nullptr, {0.5f, 0.5f}, {400, 400});
    panel->addComponent<UiImage>();
    box = element("box", panel, {0.5f, 0.5f}, {200, 200});
    box->addComponent<UiImage>();
    group = box->addComponent<CanvasGroup>();
    shade = ui::create(scenes(), "shade", box);
    rect(shade).stretch();
    shade->addComponent<UiImage>();
    btn = element("btn", box, {0.5f, 0.5f}, {100, 100});
    btnImage = btn->addComponent<UiImage>();
    button = btn->addComponent<Button>();
    label = element("label", btn, {0.f, 0.f}, {50, 50});
    label->addComponent<Text>()->setText("Go");
    tip = element("tip", btn, {1.f, 1.f}, {50, 50});
    rect(tip).setPivot({0.f, 0.f});
    tip->addComponent<UiImage>();
    GameObject* track = element("track", panel, {0.5f, 0.f}, {400, 40});
    slider = track->addComponent<Slider>();
    fill = ui::create(scenes(), "fill", track);
    rect(fill).stretch();
    slider->fillRect = &rect(fill);
    slider->setValueWithoutNotify(1.f);
    safe = ui::create(scenes(), "safe", canvas);
    safe->addComponent<SafeArea>();
    corner = element("corner", nullptr, {0.f, 1.f}, {100, 100});
    corner->addComponent<UiImage>();
    loose = ui::create(scenes(), "loose", nullptr);  // in no canvas yet
    rect(loose).anchorAt({0.5f, 0.5f}).setSize({20, 20});
    loose->addComponent<UiImage>();
    overlay = ui::createCanvas(scenes(), "Overlay");
    overlay->getComponent<Canvas>()->sortingOrder = 5;
    cover = ui::create(scenes(), "cover", overlay);
    rect(cover).anchorAt({0.f, 1.f}).setSize({100, 100});
    cover->addComponent<UiImage>();
  }

  GameObject *panel = nullptr, *box = nullptr, *shade = nullptr, *btn = nullptr, *label = nullptr,
             *tip = nullptr, *fill = nullptr, *safe = nullptr, *corner = nullptr, *loose = nullptr,
             *overlay = nullptr, *cover = nullptr;
  CanvasGroup* group = nullptr;
  UiImage* btnImage = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
};

TEST_F(IncrementalLayout, EachInputChangedAfterALayoutShowsInWhatIsReadNext) {
  struct Change {
    const char* what;
    std::function<void()> apply;
    std::function<void()> check;
    // Laid out again by the layouts meanwhile and the next one: whole canvases, and subtrees
    // on their own (-1: not counted, frames ran meanwhile).
    int canvases;
    int subtrees = 0;
  };
  auto labelAt = [this](UiRect r) { return [this, r] { EXPECT_EQ(rect(label).screenRect(), r); }; };
  // The element the pointer finds there, read when checked (a change may make it).
  auto hits = [this](glm::vec2 at, GameObject* const* expected) {
    return [this, at, expected] {
      GameObject* hit = system().raycast(at);
      EXPECT_EQ(hit ? hit->name() : "nothing", *expected ? (*expected)->name() : "nothing");
    };
  };
  auto buttonFound = [this](bool found) {
    return [this, found] { EXPECT_EQ(system().findButton("btn") != nullptr, found); };
  };
  const std::vector<Change> changes{
      {"unchanged", [] {}, labelAt({{490, 960}, {540, 1010}}), 0, 0},
      {"anchored position",
       [this] {
         rect(btn).setPosition({10, 0});
       },
       labelAt({{500, 960}, {550, 1010}}), 0, 1},
      {"size delta",
       [this] {
         rect(label).setSize({20, 20});
       },
       labelAt({{490, 990}, {510, 1010}}), 0, 1},
      {"anchors",
       [this] {
         rect(label).setAnchors({1, 1}, {1, 1});
       },
       labelAt({{590, 860}, {640, 910}}), 0, 1},
      {"one anchor",
       [this] {
         rect(label).setAnchorMax({1, 0});
       },
       labelAt({{490, 960}, {640, 1010}}), 0, 1},
      {"pivot",
       [this] {
         rect(label).setPivot({1, 1});
       },
       labelAt({{440, 1010}, {490, 1060}}), 0, 1},
      {"stretched", [this] { rect(label).stretch(10, 10, 10, 10); }, labelAt({{500, 920}, {580, 1000}}), 0,
       1},
      {"local position",
       [this] {
         btn->transform().setLocalPosition({0, 100, 0});
       },
       labelAt({{490, 860}, {540, 910}}), 0, 1},
      {"local scale",
       [this] {
         box->transform().setLocalScale({2, 2, 1});
       },
       labelAt({{440, 960}, {540, 1060}}), 0, 1},
      {"re-parented", [this] { label->transform().setParent(&panel->transform(), false); },
       labelAt({{340, 1110}, {390, 1160}}), 1, 0},
      {"brought in from outside the canvas",
       [this] { loose->transform().setParent(&btn->transform(), false); }, hits({540, 960}, &loose), 1, 0},
      {"sibling order", [this] { shade->transform().setSiblingIndex(1); }, hits({540, 960}, &shade), 1, 0},
      {"child added",
       [this] {
         GameObject* top = element("top", btn, {0.5f, 0.5f}, {10, 10});
         top->addComponent<UiImage>();
         loose = top;
       },
       hits({540, 960}, &loose), 1, 0},
      {"destroyed, before the end of the frame", [this] { scenes().destroy(btn); }, hits({540, 960}, &shade),
       1, 0},
      {"deactivated", [this] { btn->setActive(false); }, hits({540, 960}, &shade), 1, 0},
      {"parent deactivated, changed, activated",
       [this] {
         box->setActive(false);
         system().layout();
         btn->transform().setLocalPosition({0, 100, 0});
         box->setActive(true);
       },
       labelAt({{490, 860}, {540, 910}}), 2, 0},
      {"graphic disabled", [this] { btnImage->setEnabled(false); }, hits({540, 960}, &shade), 0, 1},
      {"graphic removed",
       [this] {
         scenes().destroy(btnImage);
         frames(1);
       },
       hits({540, 960}, &shade), -1, 0},
      {"mask added", [this] { btn->addComponent<RectMask>(); }, hits({600, 880}, &shade), 0, 1},
      {"mask disabled",
       [this] {
         btn->addComponent<RectMask>();
         system().layout();
         btn->getComponent<RectMask>()->setEnabled(false);
       },
       hits({600, 880}, &tip), 0, 2},
      {"group blocks raycasts", [this] { group->setBlocksRaycasts(false); }, hits({540, 960}, &panel), 0, 1},
      {"group interactable", [this] { group->setInteractable(false); }, buttonFound(false), 0, 1},
      {"group alpha", [this] { group->setTweenAlpha(0.f); }, buttonFound(true), 0, 1},
      {"group disabled",
       [this] {
         group->setBlocksRaycasts(false);
         system().layout();
         group->setEnabled(false);
       },
       hits({540, 960}, &btn), 0, 2},
      {"raycast target", [this] { btnImage->setRaycastTarget(false); }, hits({540, 960}, &shade), 0, 1},
      {"button interactable", [this] { button->setInteractable(false); }, buttonFound(false), 0, 1},
      {"button held down",
       [this] {
         engine.input().pointerDown({540, 960});
         frames(1);
       },
       [this] { EXPECT_TRUE(button->showsPressed()); }, -1, 0},
      {"slider value", [this] { slider->setValue(0.5f); },
       [this] {
         EXPECT_EQ(rect(fill).screenRect(), (UiRect{{340, 1120}, {540, 1160}}));
       },
       0, 1},
      {"slider range",
       [this] {
         slider->minValue = 0.f;
         slider->maxValue = 4.f;
       },
       [this] {
         EXPECT_EQ(rect(fill).screenRect(), (UiRect{{340, 1120}, {440, 1160}}));
       },
       0, 1},
      {"safe area",
       [this] {
         engine.screen().setSafeArea({0, 44, 1080, 1800});
       },
       [this] {
         EXPECT_EQ(rect(safe).screenRect(), (UiRect{{0, 44}, {1080, 1844}}));
       },
       2, 0},
      {"screen size",
       [this] {
         engine.screen().setSize({540, 960});
       },
       labelAt({{245, 480}, {270, 505}}), 2, 0},
      {"reference resolution",
       [this] {
         canvas->getComponent<Canvas>()->referenceResolution = {540, 960};
       },
       labelAt({{440, 960}, {540, 1060}}), 1, 0},
      {"match width or height",
       [this] {
         canvas->getComponent<Canvas>()->referenceResolution = {540, 1920};
         system().layout();
         canvas->getComponent<Canvas>()->matchWidthOrHeight = 1.f;
       },
       labelAt({{490, 960}, {540, 1010}}), 2, 0},
      {"sorting order", [this] { overlay->getComponent<Canvas>()->sortingOrder = -5; },
       hits({50, 50}, &corner), 0, 0},
      {"canvas deactivated", [this] { overlay->setActive(false); }, hits({50, 50}, &corner), 0, 0},
  };

  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    build();
    frames(1);
    system().layout();
    ASSERT_EQ(system().raycast({50, 50}), cover) << "the overlay on top, to begin with";
    const CanvasSystem::LayoutCounts before = system().layoutCounts();
    c.apply();
    system().layout();
    auto expectRedone = [&](const char* when) {
      if (c.canvases < 0) return;
      EXPECT_EQ(system().layoutCounts().canvases - before.canvases, static_cast<uint64_t>(c.canvases))
          << when;
      EXPECT_EQ(system().layoutCounts().subtrees - before.subtrees, static_cast<uint64_t>(c.subtrees))
          << when;
    };
    expectRedone("laid out again");
    c.check();
    system().layout();
    expectRedone("and nothing more");
    // And it is all exactly what a layout afresh makes of the tree.
    const uint64_t mismatches = system().layoutMismatches();
    system().setVerifyLayout(true);
    system().layout();
    system().setVerifyLayout(false);
    EXPECT_EQ(system().layoutMismatches(), mismatches);

    // Back to a bare canvas for the next change.
    engine.input().pointerUp({0, 0});
    engine.screen().setSize({1080, 1920});
    engine.screen().setSafeArea({0, 0, 0, 0});
    canvas->getComponent<Canvas>()->referenceResolution = {1080, 1920};
    canvas->getComponent<Canvas>()->matchWidthOrHeight = 0.f;
    for (Transform* child : canvas->transform().children()) scenes().destroy(&child->gameObject());
    for (GameObject* go : {overlay, loose}) scenes().destroy(go);
    frames(1);
  }
}

TEST_F(IncrementalLayout, OnlyTheCanvasThatChangedIsLaidOutAgain) {
  build();
  frames(2);
  const CanvasSystem::LayoutCounts steady = system().layoutCounts();
  frames(10);
  EXPECT_EQ(system().layoutCounts().passes - steady.passes, 10u) << "a layout every frame";
  EXPECT_EQ(system().layoutCounts().canvases, steady.canvases) << "with nothing to redo";
  EXPECT_EQ(system().layoutCounts().nodes, steady.nodes);

  // Moving the overlay's element lays out that element again, nothing else.
  const CanvasSystem::LayoutCounts moving = system().layoutCounts();
  system().setVerifyLayout(true);  // in place, where the overlay's nodes follow the main canvas's
  for (int i = 1; i <= 10; ++i) {
    cover->transform().setLocalPosition({0.f, -10.f * static_cast<float>(i), 0.f});
    frames(1);
  }
  system().setVerifyLayout(false);
  EXPECT_EQ(system().layoutMismatches(), 0u);
  EXPECT_EQ(system().layoutCounts().canvases, moving.canvases);
  EXPECT_EQ(system().layoutCounts().subtrees - moving.subtrees, 10u);
  EXPECT_EQ(system().layoutCounts().nodes - moving.nodes, 10u) << "the one element, once a frame";

  // A change in the main canvas's tree lays out only the changed element's subtree: the box,
  // its shade and button, and the button's label and tip.
  const CanvasSystem::LayoutCounts grouped = system().layoutCounts();
  group->setAlpha(0.5f);
  frames(1);
  EXPECT_EQ(system().layoutCounts().canvases, grouped.canvases);
  EXPECT_EQ(system().layoutCounts().nodes - grouped.nodes, 5u);
  EXPECT_EQ(rect(cover).screenRect(), (UiRect{{0, 100}, {100, 200}}));

  // Out of sight is out of mind: an inactive element's changes leave its canvas alone.
  box->setActive(false);
  frames(1);
  const CanvasSystem::LayoutCounts hidden = system().layoutCounts();
  rect(btn).setPosition({5, 5});
  btn->transform().setLocalScale({2, 2, 1});
  button->setInteractable(false);
  frames(3);
  EXPECT_EQ(system().layoutCounts().canvases, hidden.canvases);
  box->setActive(true);
  system().setVerifyLayout(true);
  frames(1);
  EXPECT_EQ(system().layoutCounts().canvases - hidden.canvases, 1u) << "the canvas gained elements";
  EXPECT_EQ(system().layoutMismatches(), 0u);
  EXPECT_EQ(rect(btn).screenRect(), (UiRect{{445, 855}, {645, 1055}}));
}

TEST_F(IncrementalLayout, HitTargetsGainedInOneCanvasKeepTheNextCanvasTargetsInPlace) {
  // The first canvas catches nothing yet; the second canvas's targets follow its (none).
  GameObject* word = element("word", nullptr, {0.5f, 0.5f}, {200, 100});
  Text* text = word->addComponent<Text>();
  text->setText("Hi");
  GameObject* top = ui::createCanvas(scenes(), "Top");
  top->getComponent<Canvas>()->sortingOrder = 1;
  GameObject* badge = ui::create(scenes(), "badge", top);
  rect(badge).anchorAt({0.f, 1.f}).setSize({100, 100});
  badge->addComponent<UiImage>();
  frames(1);
  system().setVerifyLayout(true);
  text->setRaycastTarget(true);
  frames(1);
  EXPECT_EQ(system().raycast({540, 960}), word);
  badge->transform().setLocalPosition({10, 0, 0});
  frames(1);
  EXPECT_EQ(system().raycast({105, 50}), badge);
  EXPECT_EQ(system().raycast({540, 960}), word);
  EXPECT_EQ(system().layoutMismatches(), 0u);
}

}  // namespace
}  // namespace mb
