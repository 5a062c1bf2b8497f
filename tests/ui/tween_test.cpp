// The tween factories drive interface values through the components' tween interfaces.
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "platform/tween.h"

namespace mb {
namespace {

using test::CanvasTest;

TEST_F(CanvasTest, FadesFillsColoursAndSlidersTweenOverFrames) {
  // Every widget below hangs under this panel, so destroying it later takes them all away.
  GameObject* panel = ui::create(scenes(), "Popup", canvas);
  CanvasGroup* group = panel->addComponent<CanvasGroup>();
  GameObject* bar = ui::create(scenes(), "Bar", panel);
  UiImage* fill = bar->addComponent<UiImage>();
  fill->type = UiImage::Type::Filled;
  fill->fillAmount = 0.f;
  Text* label = ui::create(scenes(), "Label", panel)->addComponent<Text>();
  label->color = {1, 1, 1, 1};
  Slider* slider = ui::create(scenes(), "Slider", panel)->addComponent<Slider>();
  std::vector<float> heard;
  slider->onValueChanged.add([&](float v) { heard.push_back(v); });

  TweenManager& tweens = engine.tweens();
  tweens.fade(*group, 0.f, 0.3f);
  tweens.fill(*fill, 1.f, 0.3f);
  tweens.color(*label, glm::vec4(1, 0, 0, 1), 0.3f);
  tweens.slider(*slider, 1.f, 0.3f);
  // The bounds from 0.2 to 0.8 leave room for an eased curve as well as a linear one.
  frames(9);  // 0.15 s: about halfway
  EXPECT_GT(group->alpha(), 0.2f);
  EXPECT_LT(group->alpha(), 0.8f);
  EXPECT_GT(fill->fillAmount, 0.2f);
  EXPECT_LT(fill->fillAmount, 0.8f);
  // Green is checked because white to red changes only green and blue.
  EXPECT_GT(label->color.g, 0.2f);
  EXPECT_LT(label->color.g, 0.8f);
  EXPECT_GT(slider->value(), 0.2f);
  EXPECT_LT(slider->value(), 0.8f);
  // Now 21 frames, 0.35 s, have passed the 0.3 s duration. The exact comparisons need each tween
  // to finish on its target value.
  frames(12);
  EXPECT_EQ(group->alpha(), 0.f);
  EXPECT_EQ(fill->fillAmount, 1.f);
  EXPECT_EQ(label->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(slider->value(), 1.f);
  EXPECT_GT(heard.size(), 5u) << "the slider tells its listeners as it moves";

  // A graphic's own alpha fades too, and dies with its object.
  tweens.fade(*label, 0.f, 0.3f);
  frames(9);
  EXPECT_LT(label->color.a, 1.f);
  // The label goes down with the panel halfway through its fade, and its tween must leave the
  // manager without touching the dead object.
  scenes().destroy(panel);
  frames(30);
  EXPECT_EQ(tweens.count(), 0);
}

}  // namespace
}  // namespace mb
