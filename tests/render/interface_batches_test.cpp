// What the interface and the effects cost in draw calls, in the real menu and fight and in
// small scenes: images, plain colours and texts share one atlas page and draw together, in
// the order they were laid out; a camera never draws the effects it cannot see.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "level40_game.h"
#include "platform/effects.h"
#include "platform/font.h"
#include "platform/sprite_atlas.h"
#include "platform/ui.h"

namespace mb {
namespace {

class InterfaceBatches : public test::GlTest {};

TEST_F(InterfaceBatches, TextOverAPanelOverAnImageKeepsItsOrderInOneDrawCall) {
  // No camera: the frame is cleared and only the interface draws.
  GameObject* canvas = ui::createCanvas(scenes(), "HUD");
  GameObject* back = ui::create(scenes(), "Back", canvas);
  back->getComponent<RectTransform>()->stretch();
  back->addComponent<UiImage>()->color = {1, 0, 0, 1};  // plain red under everything
  GameObject* panel = ui::create(scenes(), "Panel", canvas);
  panel->getComponent<RectTransform>()->stretch(200, 300, 200, 300);
  UiImage* panelImage = panel->addComponent<UiImage>();
  panelImage->setSprite("panel");
  panelImage->color = {0, 1, 0, 1};
  GameObject* label = ui::create(scenes(), "Label", panel);
  label->getComponent<RectTransform>()->stretch();
  Text* text = label->addComponent<Text>();
  text->setText("田田");
  text->fontSize = 300.f;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {0, 0, 1, 1};

  const Image frame = draw(&CanvasSystem::of(engine).buildDrawList());
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1) << "the image, the panel and the text in one draw";
  int red = 0, green = 0, blue = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const glm::ivec4 p = pixel(frame, x, y);
      red += p.r > 240 && p.g < 15 && p.b < 15;
      green += p.g > 240 && p.r < 15 && p.b < 15;
      blue += p.b > 240 && p.r < 15 && p.g < 15;
    }
  EXPECT_TRUE(test::near(pixel(frame, 2, 2), {255, 0, 0, 255})) << "the image shows around the panel";
  const glm::vec2 corner = panel->getComponent<RectTransform>()->screenRect().min + glm::vec2(4.f);
  EXPECT_TRUE(test::near(pixel(frame, corner), {0, 255, 0, 255}, 10)) << "the panel covers the image";
  EXPECT_GT(red, 1000);
  EXPECT_GT(green, 200);
  EXPECT_GT(blue, 60) << "the text's strokes lie over the panel";
}

TEST_F(InterfaceBatches, ACameraFilmingIntoATextureDrawsNoEffectItCannotSee) {
  camera({0, 0, 0}, {0, 0, 10});
  GameObject* go = scenes().create("Star");
  go->transform().setPosition({0, 0, 10});
  SpriteRenderer* star = go->addComponent<SpriteRenderer>();
  star->setSprite("star");
  star->size = {4, 4};
  // A portrait studio far away, its camera looking further away still.
  Camera& studio = camera({500, 0, 0}, {600, 0, 0});
  studio.targetTexture = Texture::renderTarget(32, 32);
  // The interface shows the studio's picture in a corner, so the studio films every frame.
  const UiDrawList ui = pictureInACorner(*studio.targetTexture);

  const Image frame = draw(&ui);
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2)
      << "only the camera that sees the star draws it, then the picture";
  const glm::vec3 at = Camera::main()->worldToScreenPoint({0, 0, 10});
  EXPECT_GT(pixel(frame, glm::vec2(at)).r, 200) << "and it is there";

  // Turned towards it, the studio's camera draws it too.
  studio.transform().lookAt({0, 0, 10});
  draw(&ui);
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3);
}

// The level-40 menu with fifteen soldiers bought, then six seconds into the fight: the
// frames the game shows most.
class RealSceneBatches : public test::Level40Game {
 protected:
  // Draw calls of the last frame's interface: one per command that has triangles.
  int interfaceDraws() {
    int n = 0;
    for (const UiDrawCommand& c : CanvasSystem::find(session->engine())->drawList().commands)
      n += c.indexCount > 0;
    return n;
  }
  // Draw calls of the effects as every drawing camera sees them now.
  int effectDraws() {
    int n = 0;
    EffectDrawList list;
    for (Camera* c : session->engine().scenes().findObjectsOfType<Camera>()) {
      if (!c->enabled()) continue;
      list.clear();
      buildEffectGeometry(session->engine().scenes(), *c, list);
      for (const EffectDrawCommand& cmd : list.commands) n += cmd.indexCount > 0;
    }
    return n;
  }
};

TEST_F(RealSceneBatches, TheMenuAndTheFightDrawTheirInterfaceAndEffectsInAFewCalls) {
  std::string buy = "ads unavailable\nwait 3\n";
  for (int i = 0; i < 15; ++i) buy += "click buy\n";
  run(buy + "wait 0.5\n");
  ASSERT_EQ(session->state()["panel"], "TITLE_SCREEN");
  ASSERT_FALSE(session->state()["popup"].is_null()) << "the new-unit pop-up with its portrait is up";
  EXPECT_LE(interfaceDraws(), 12) << "menu";
  EXPECT_LE(effectDraws(), 5) << "menu";

  run("click start\nwait 6\n");
  ASSERT_EQ(session->state()["panel"], "GAMEPLAY");
  EXPECT_LE(interfaceDraws(), 8) << "fight";
  EXPECT_LE(effectDraws(), 5) << "fight";
}

}  // namespace
}  // namespace mb
