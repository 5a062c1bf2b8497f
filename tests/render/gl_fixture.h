#pragma once
// A real OpenGL renderer on SDL's offscreen driver (no display, no window), one per test,
// and helpers to read the frame back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/ui_draw.h"
#include "platform/window.h"
#include "support/engine_fixture.h"

namespace mb::test {

class GlTest : public EngineTest {
 protected:
  static constexpr glm::ivec2 kSize{96, 128};

  void SetUp() override {
    if (!window()) GTEST_SKIP() << "no OpenGL context offscreen: " << windowError();
    renderer = createGlRenderer();
    ASSERT_TRUE(renderer) << "the renderer did not start";
    engine.screen().setSize(kSize);
    RenderSettings::reset();
  }
  void TearDown() override {
    renderer.reset();
    RenderSettings::reset();
  }

  Image draw(const UiDrawList* ui = nullptr) {
    renderer->render(scenes(), kSize, ui);
    Image image;
    std::string error;
    EXPECT_TRUE(renderer->readFrame(image, error)) << error;
    return image;
  }
  static glm::ivec4 pixel(const Image& image, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
  }
  static glm::ivec4 pixel(const Image& image, glm::vec2 p) {
    return pixel(image, static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // An interface of one small triangle in the top-left corner showing `texture`: enough for
  // a camera filming into it to count as shown.
  static UiDrawList pictureInACorner(const Texture& texture) {
    UiDrawList ui;
    ui.size = kSize;
    ui.vertices = {
        {{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{4, 0}, {1, 0}, {1, 1, 1, 1}}, {{0, 4}, {0, 1}, {1, 1, 1, 1}}};
    ui.indices = {0, 1, 2};
    ui.commands = {{&texture, {0, 0, 0, 0}, 0, 3}};
    return ui;
  }
  static glm::ivec4 rgb8(glm::vec3 c) { return {glm::ivec3(glm::round(c * 255.f)), 255}; }

  Camera& camera(glm::vec3 position, glm::vec3 target) {
    GameObject* go = scenes().create("Camera");
    go->transform().setPosition(position);
    go->transform().lookAt(target);
    return *go->addComponent<Camera>();
  }
  Light& light(glm::vec3 direction, float intensity = 1.f) {
    GameObject* go = scenes().create("Sun");
    go->transform().lookAt(direction);
    Light* l = go->addComponent<Light>();
    l->color = glm::vec3(1.f);
    l->intensity = intensity;
    return *l;
  }
  MeshRenderer& model(const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material,
                      glm::vec3 position) {
    GameObject* go = scenes().create("Model");
    go->transform().setPosition(position);
    auto* r = go->addComponent<MeshRenderer>();
    r->setMesh(mesh);
    if (material) r->setMaterial(std::move(material));
    return *r;
  }

  std::unique_ptr<Renderer> renderer;

 private:
  static std::string& windowError() {
    static std::string error;
    return error;
  }
  // One context for the whole test program; it must outlive every renderer.
  static Window* window() {
    static std::unique_ptr<Window> w = [] {
      WindowConfig config;
      config.size = kSize;
      config.offscreen = true;
      return Window::create(config, windowError());
    }();
    return w.get();
  }
};

// Channel-wise comparison with a tolerance for rounding and the rasteriser's filtering.
inline ::testing::AssertionResult near(glm::ivec4 actual, glm::ivec4 expected, int tolerance = 3) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance)
      return ::testing::AssertionFailure()
             << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not (" << expected.r
             << ", " << expected.g << ", " << expected.b << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace mb::test
