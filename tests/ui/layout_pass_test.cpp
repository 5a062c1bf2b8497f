// The layout pass walks the hierarchy as it stands: rects read after a layout follow the
// changes made before it (fields written directly, re-parenting, order, activation), and an
// element's non-interface components do not hide its interface parts.
#include <gtest/gtest.h>

#include "canvas_fixture.h"

namespace mb {
namespace {

using test::CanvasTest;

class Plain : public Component {};

class LayoutPass : public CanvasTest {
 protected:
  void SetUp() override { engine.screen().setSize({1080, 1920}); }  // one pixel per canvas unit
};

TEST_F(LayoutPass, ARectReadAfterALayoutFollowsChangesOfTheSameFrame) {
  GameObject* panel = element("panel", nullptr, {0.5f, 0.5f}, {400, 200});
  GameObject* label = element("label", panel, {0.f, 0.f}, {100, 50});
  frames(1);
  EXPECT_EQ(rect(label).screenRect(), (UiRect{{340, 1010}, {440, 1060}}));

  struct Change {
    const char* what;
    std::function<void()> apply;
    UiRect label;
  };
  const std::vector<Change> changes{
      {"parent's field written",
       [&] {
         rect(panel).setPosition({100, 0});
       },
       {{440, 1010}, {540, 1060}}},
      {"own field written",
       [&] {
         rect(label).setSize({50, 50});
       },
       {{440, 1010}, {490, 1060}}},
      {"parent's transform moved",
       [&] {
         panel->transform().setLocalPosition({0, 100, 0});
       },
       {{440, 910}, {490, 960}}},
      {"parent scaled",
       [&] {
         panel->transform().setLocalScale({2, 2, 1});
       },
       {{240, 960}, {340, 1060}}},
  };
  for (const Change& c : changes) {
    c.apply();
    system().layout();  // as the game does before it reads a rect
    EXPECT_EQ(rect(label).screenRect(), c.label) << c.what;
    frames(1);  // and the frame's own layout agrees
    EXPECT_EQ(rect(label).screenRect(), c.label) << c.what << ", a frame later";
  }
}

TEST_F(LayoutPass, AReparentedElementIsLaidOutUnderItsNewParent) {
  GameObject* left = element("left", nullptr, {0.f, 0.5f}, {200, 200});
  GameObject* right = element("right", nullptr, {1.f, 0.5f}, {200, 200});
  GameObject* box = element("box", left, {0.5f, 0.5f}, {20, 20});
  frames(1);
  EXPECT_EQ(rect(box).screenRect(), (UiRect{{90, 950}, {110, 970}}));
  box->transform().setParent(&right->transform(), false);
  frames(1);
  EXPECT_EQ(rect(box).screenRect(), (UiRect{{970, 950}, {990, 970}}));
  // Drawn (and hit) after its new siblings, and not at all while its parent is inactive.
  GameObject* cover = element("cover", right, {0.5f, 0.5f}, {200, 200});
  cover->addComponent<UiImage>();
  box->addComponent<UiImage>();
  frames(1);
  EXPECT_EQ(system().raycast({980, 960}), cover);
  box->transform().setSiblingIndex(1);
  EXPECT_EQ(system().raycast({980, 960}), box);
  right->setActive(false);
  EXPECT_EQ(system().raycast({980, 960}), nullptr);
}

TEST_F(LayoutPass, OtherComponentsDoNotHideAnElementsParts) {
  GameObject* group = element("group", nullptr, {0.5f, 0.5f}, {400, 400});
  group->addComponent<Plain>();
  CanvasGroup* g = group->addComponent<CanvasGroup>();
  GameObject* button = element("button", group, {0.5f, 0.5f}, {100, 100});
  button->addComponent<Plain>();
  button->addComponent<UiImage>();
  button->addComponent<Plain>();
  button->addComponent<Button>();
  frames(1);
  EXPECT_EQ(system().raycast({540, 960}), button);
  EXPECT_EQ(system().findButton("button"), button->getComponent<Button>());
  g->setBlocksRaycasts(false);
  EXPECT_EQ(system().raycast({540, 960}), nullptr);
  g->setBlocksRaycasts(true);
  g->setInteractable(false);
  EXPECT_EQ(system().findButton("button"), nullptr);
}

}  // namespace
}  // namespace mb
