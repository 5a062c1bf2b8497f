// The new-unit pop-up's preview: a camera on a stage far from the battlefield draws the model
// into a texture that the pop-up's image shows, and the battlefield's camera never sees it.
#include "gl_fixture.h"
#include "platform/material.h"
#include "platform/ui.h"
#include "screens/MenuSetup.h"
#include "screens/Menu_PANEL.h"
#include "screens/POPUP_NewUnit.h"

namespace mb::test {
namespace {

class UnitPreviewRender : public GlTest {
 protected:
  static constexpr glm::ivec2 kScreen{270, 480};

  Image frame() {
    const UiDrawList& ui = CanvasSystem::of(engine).buildDrawList();
    renderer->render(scenes(), kScreen, &ui);
    Image image;
    std::string error;
    EXPECT_TRUE(renderer->readFrame(image, error)) << error;
    return image;
  }
  static int redPixels(const Image& image) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (const glm::ivec4 p = pixel(image, x, y); p.r > 245 && p.g < 10 && p.b < 10) ++n;
    return n;
  }
};

TEST_F(UnitPreviewRender, TheModelOnTheStageShowsInThePopUpAndNowhereElse) {
  engine.screen().setSize(kScreen);
  camera({0, 10, -10}, {0, 0, 0});
  GameObject* canvas = ui::createCanvas(scenes(), "Canvas");
  auto panels = CreateMenuPanels(scenes(), canvas->transform());
  auto* menu = dynamic_cast<Menu_PANEL*>(panels[0]);
  ASSERT_TRUE(menu);
  for (UIPanel* p : panels) p->gameObject().setActive(p == menu);
  POPUP_NewUnit& popUp = *menu->popUp;

  UnitData unit;
  unit.nameUnit = "狙击手";
  menu->DisplayPopUpNewUNIT(UnitTemplate(unit, {}));
  // A stand-in model on the stage, as a unit's model would stand there.
  auto red = Material::create(glm::vec4(1, 0, 0, 1));
  red->unlit = true;
  MeshRenderer& box = model(primitives::box(), red, {0, 0, 0});
  box.transform().setParent(popUp.spawnUnit.get(), false);
  box.transform().setLocalPosition({0, 0.9f, 0});
  box.transform().setLocalScale(glm::vec3(1.6f));
  popUp.previewImage->gameObject().setActive(true);
  popUp.previewIcon->setActive(false);
  popUp.previewCamera->setEnabled(true);
  frames(20);  // the pop-in is over

  const Image open = frame();
  const glm::vec2 centre =
      popUp.previewImage->gameObject().getComponent<RectTransform>()->screenRect().center();
  EXPECT_TRUE(near(pixel(open, centre), {255, 0, 0, 255}, 10)) << "the preview shows the model";
  const int inPreview = redPixels(open);
  EXPECT_GT(inPreview, 100);

  popUp.Display(false);
  frames(20);
  EXPECT_EQ(redPixels(frame()), 0) << "the battlefield's camera does not see the stage";
}

}  // namespace
}  // namespace mb::test
