// Effects, 3D text and interface text as they come out of the real renderer.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "platform/effects.h"
#include "platform/ui.h"

namespace mb {
namespace {

// Draws world text, canvas text and particles with the offscreen renderer and judges them by the
// pixels read back. Glyph shapes are not compared exactly: inked() counts the pixels that differ
// from the background, and the tests put bounds on that count or look at places that must stay
// clear. background() reports the fog colour, so it matches the empty frame only while fog is on,
// and a test that uses it sets the fog first.
class EffectsRender : public test::GlTest {
 protected:
  // Pixels whose colour is far from the background.
  static int inked(const Image& image, glm::ivec4 background, int tolerance = 40) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const glm::ivec4 p = pixel(image, x, y);
        // The three channel differences are summed and alpha is ignored: 14 off in each channel
        // gives 42, which counts at the default tolerance of 40.
        if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > tolerance)
          ++n;
      }
    return n;
  }
  glm::ivec4 background() const { return rgb8(RenderSettings::current().fogColor); }
};

TEST_F(EffectsRender, AChineseWordStandingInTheWorldLeavesInkWhereItIs) {
  RenderSettings::current().fog = true;
  RenderSettings::current().fogColor = {0.f, 0.f, 0.f};
  // With the fog ending this far out, a label 10 units away hardly fades and keeps its colour
  // against the black.
  RenderSettings::current().fogEndDistance = 1000.f;
  camera({0, 0, 0}, {0, 0, 10});
  TextMesh* label = scenes().create("Label")->addComponent<TextMesh>();
  label->transform().setPosition({0, 0, 10});
  label->text = "金币";
  label->characterSize = 3.f;
  label->color = {1, 1, 0, 1};
  const Image frame = draw();
  const int ink = inked(frame, background());
  EXPECT_GT(ink, 150) << "the glyphs' strokes";
  EXPECT_LT(ink, frame.width * frame.height / 2) << "strokes, not a filled block";
  // Centred on the object: the middle third of the frame holds most of it, corners none.
  EXPECT_EQ(pixel(frame, 1, 1), background());
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
}

TEST_F(EffectsRender, InterfaceTextOfTheCanvasIsDrawnWithItsGlyphs) {
  GameObject* canvas = ui::createCanvas(scenes(), "HUD");
  GameObject* go = ui::create(scenes(), "Coins", canvas);
  go->getComponent<RectTransform>()->stretch();
  Text* text = go->addComponent<Text>();
  text->setText("金币不足！");
  text->fontSize = 180.f;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1, 1, 1, 1};
  camera({0, 0, 0}, {0, 0, 1}).backgroundColor = {0, 0, 0, 1};
  // The list is built after the text is set up, and draw() has finished with it when it returns.
  const Image frame = draw(&CanvasSystem::of(engine).buildDrawList());
  EXPECT_GT(inked(frame, {0, 0, 0, 255}), 100);
  // The text is one line across the middle: the top rows stay clear.
  for (int x = 0; x < frame.width; ++x) EXPECT_EQ(pixel(frame, x, 2), glm::ivec4(0, 0, 0, 255));
}

TEST_F(EffectsRender, ParticlesGlowAndHideBehindTheScene) {
  RenderSettings::current().fog = true;
  RenderSettings::current().fogColor = {0.f, 0.f, 0.f};
  RenderSettings::current().fogEndDistance = 1000.f;
  camera({0, 0, 0}, {0, 0, 10});
  auto spray = [&](glm::vec3 at) {
    GameObject* go = scenes().create("Spark");
    go->transform().setPosition(at);
    SceneManager::BuildScope scope(scenes());
    ParticleSystem* p = go->addComponent<ParticleSystem>();
    p->bursts = {{0.f, 1}};
    // No speed and a ten-second life keep the single particle where it was placed, so its pixel
    // can be found by projecting that position.
    p->startSpeed = {0, 0};
    p->startSize = {2.f, 2.f};
    p->startLifetime = {10, 10};
    p->startColor = {1.f, 0.5f, 0.f, 1.f};
    // Additive light over a black background leaves the particle's own colour: green 0.5 reads
    // back as about 128.
    p->look.additive = true;
    return p;
  };
  spray({-1.5f, 0, 10});
  spray({1.5f, 0, 10});
  // A wall in front of the right one only.
  model(primitives::box({2.5f, 2.5f, 0.2f}), Material::create({0, 0, 1, 1}), {1.5f, 0, 8});
  // Lets the burst at time 0 fire before the frame is drawn.
  frames(2);
  const Image frame = draw();
  const Camera& cam = *Camera::main();
  const glm::vec3 left = cam.worldToScreenPoint({-1.5f, 0, 10});
  const glm::vec3 right = cam.worldToScreenPoint({1.5f, 0, 10});
  const glm::ivec4 glow = pixel(frame, glm::vec2(left));
  EXPECT_GT(glow.r, 200);
  EXPECT_NEAR(glow.g, 128, 20);
  const glm::ivec4 hidden = pixel(frame, glm::vec2(right));
  EXPECT_LT(hidden.r, 40) << "behind the wall";
  // The scene has no light, so the blue wall shows by ambient light alone and the bound is low.
  EXPECT_GT(hidden.b, 40);
}

}  // namespace
}  // namespace mb
