// Small scenes drawn by the real OpenGL renderer offscreen, checked pixel by pixel.
#include <gtest/gtest.h>

#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

using test::near;

// Builds small scenes, draws them offscreen and compares single pixels with colours worked out by
// hand, using the camera's own projection to find the pixel for a world point. Where the exact
// colour matters the materials are mostly unlit, so lighting does not enter the sum. near()
// compares red, green and blue with a small tolerance and leaves alpha out. Several tests also
// read lastFrameStats(), which describes the latest draw, to check how many calls the scene took.
// Loops over cases destroy the case's camera or light and run a frame before the next case.
class GlRender : public test::GlTest {};

TEST_F(GlRender, WhereNothingIsDrawnTheFogColourShowsOrTheCamerasBackgroundWithoutFog) {
  struct Case {
    bool fog;
    glm::vec3 expected;
  };
  const glm::vec3 fogColour(0.2f, 0.6f, 0.8f), background(0.9f, 0.1f, 0.3f);
  // Both colours are set in both cases, so the pixel shows which of the two the renderer chose.
  for (const Case c : {Case{true, fogColour}, Case{false, background}}) {
    RenderSettings::current().fog = c.fog;
    RenderSettings::current().fogColor = fogColour;
    Camera& cam = camera({0, 0, -5}, {0, 0, 0});
    cam.backgroundColor = glm::vec4(background, 1.f);
    const Image image = draw();
    ASSERT_EQ(glm::ivec2(image.width, image.height), kSize);
    // Two opposite corners and the middle: the clear has to cover the whole frame.
    for (glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(kSize.x - 1, kSize.y - 1), kSize / 2})
      EXPECT_TRUE(near(pixel(image, p.x, p.y), rgb8(c.expected))) << "fog " << c.fog;
    // Camera::main() takes the first enabled screen camera, so one left over from this case would
    // stand in for the next one.
    scenes().destroy(&cam.gameObject());
    frames(1);
  }
}

TEST_F(GlRender, ARedBoxShowsWhereTheCameraSaysItStandsLitOnTheSideFacingTheLight) {
  // Ambient light sets the floor for unlit faces: 0.2 * 255 = 51. With the light's 0.6 added, a
  // face turned to it gets 0.8 * 255 = 204.
  RenderSettings::current().ambientLight = glm::vec3(0.2f);
  Camera& cam = camera({0, 0, -6}, {0, 0, 0});
  cam.backgroundColor = {0, 0, 0, 1};
  const auto red = Material::create({1, 0, 0, 1});
  const glm::vec3 where(1.2f, 0.8f, 0.f);  // up and to the right of the middle
  model(primitives::box(), red, where);

  struct Case {
    // The direction in which the light travels, not the direction towards it.
    glm::vec3 lightGoes;
    glm::ivec4 expected;
  };
  const Case cases[] = {
      {{0, 0, 1}, {204, 0, 0, 255}},  // light from behind the camera: ambient 0.2 + 0.6
      {{0, 0, -1}, {51, 0, 0, 255}},  // light from behind the box: ambient only on the seen face
  };
  for (const Case& c : cases) {
    Light& sun = light(c.lightGoes, 0.6f);
    const Image image = draw();
    // The box's centre is projected, but the pixel shows its front face, which lies in front of
    // that centre.
    const glm::vec3 onScreen = cam.worldToScreenPoint(where);
    // Pixel rows count downwards, so a point above the middle has a y smaller than half the
    // height.
    EXPECT_GT(onScreen.x, kSize.x / 2);
    EXPECT_LT(onScreen.y, kSize.y / 2);
    EXPECT_TRUE(near(pixel(image, glm::vec2(onScreen)), c.expected, 4));
    // Mirrored about the middle there is nothing.
    EXPECT_TRUE(near(pixel(image, glm::vec2(kSize) - glm::vec2(onScreen)), {0, 0, 0, 255}));
    // The old light must be gone before the next case, or its 0.6 would still brighten the front
    // face.
    scenes().destroy(&sun.gameObject());
    frames(1);
  }
}

TEST_F(GlRender, FogFadesFarThingsToTheFogColour) {
  RenderSettings& s = RenderSettings::current();
  s.fog = true;
  s.fogColor = {0.5f, 0.5f, 0.5f};
  s.fogStartDistance = 0.f;
  s.fogEndDistance = 20.f;
  camera({0, 0, -10}, {0, 0, 0});
  const auto white = Material::create({1, 1, 1, 1});
  // Unlit, so the surface is exactly 1.0 before fog and the expected value depends on distance
  // alone.
  white->unlit = true;
  model(primitives::box(), white, {0, 0, 0});  // its face is 9.5 from the camera
  const Image image = draw();
  const float visible = (20.f - 9.5f) / 20.f;
  // The fog lets 10.5 / 20 = 0.525 of the box's colour through: 0.5 + 0.5 * 0.525 = 0.7625, which
  // is 194 of 255.
  const int expected = static_cast<int>(std::round((0.5f + (1.f - 0.5f) * visible) * 255));
  EXPECT_TRUE(near(pixel(image, kSize.x / 2, kSize.y / 2), {expected, expected, expected, 255}, 3));
}

TEST_F(GlRender, TintingOneSlotRecoloursOnlyThatSlotOfThatRendererInTheSameBatches) {
  const auto box = primitives::box();
  // The two boxes are 1 wide and centred at x = -0.6 and 0.6, which leaves a gap of 0.2; each has
  // its own slot and so can be tinted alone.
  const auto twoTone = primitives::combine({{box, glm::translate(glm::mat4(1), {-0.6f, 0, 0}), 0},
                                            {box, glm::translate(glm::mat4(1), {0.6f, 0, 0}), 1}});
  const auto white = Material::create({1, 1, 1, 1});
  white->unlit = true;
  Camera& cam = camera({0, 0, -8}, {0, 0, 0});
  cam.backgroundColor = {0, 0, 0, 1};
  MeshRenderer& enemy = model(twoTone, white, {0, 1.2f, 0});
  model(twoTone, white, {0, -1.2f, 0});  // an untinted twin below
  // Slot 1 is the right-hand box. The material is shared with the twin, so the colour has to live
  // in the renderer and not in the material.
  enemy.setTint(1, {0, 0, 1, 1});

  const Image image = draw();
  // The points passed in have z = -0.5, on the faces turned to the camera.
  auto at = [&](glm::vec3 p) { return pixel(image, glm::vec2(cam.worldToScreenPoint(p))); };
  EXPECT_TRUE(near(at({-0.6f, 1.2f, -0.5f}), {255, 255, 255, 255}));
  EXPECT_TRUE(near(at({0.6f, 1.2f, -0.5f}), {0, 0, 255, 255}));
  EXPECT_TRUE(near(at({0.6f, -1.2f, -0.5f}), {255, 255, 255, 255}));
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2) << "one batch per slot, both renderers in each";
  // Two renderers with two slots each make four instances, spread over the two batches.
  EXPECT_EQ(renderer->lastFrameStats().instances, 4);
}

TEST_F(GlRender, ACameraSpendsNoDrawCallOnWhatItCannotSee) {
  // Each box has a material of its own, so each one drawn is a draw call of its own.
  auto box = [&](glm::vec3 where, glm::vec4 colour) {
    auto m = Material::create(colour);
    m->unlit = true;
    return &model(primitives::box(), m, where);
  };
  Camera& cam = camera({0, 0, -6}, {0, 0, 0});
  cam.backgroundColor = {0, 0, 0, 1};
  box({0, 0, 0}, {1, 0, 0, 1});     // in the middle
  box({2.3f, 0, 0}, {0, 1, 0, 1});  // half past the right edge: still partly seen
  box({0, 0, -20}, {0, 0, 1, 1});   // behind the camera
  box({200, 0, 0}, {1, 1, 0, 1});   // far off to the side
  box({0, 0, 1200}, {1, 0, 1, 1});  // beyond the far clip plane
  // A studio camera far away that films only a thin slice of depth into a texture, like
  // the enemies' impostors: of everything above it sees nothing, and its own model once.
  Camera& studio = camera({100, 0, -5}, {100, 0, 0});
  studio.targetTexture = Texture::renderTarget(32, 32);
  // From z = -5 this slice covers z from -1 to 1. The box at z = 0 fits inside it, while the one
  // at z = 3 starts at 2.5 and is left out.
  studio.nearClipPlane = 4.f;
  studio.farClipPlane = 6.f;
  box({100, 0, 0}, {0, 1, 1, 1});
  box({100, 0, 3}, {1, 1, 1, 1});  // behind its far plane, and off the main camera's screen

  // The interface shows the studio's picture in a corner, so the studio films.
  const UiDrawList ui = pictureInACorner(*studio.targetTexture);

  const Image image = draw(&ui);
  EXPECT_TRUE(near(pixel(image, kSize.x / 2, kSize.y / 2), {255, 0, 0, 255}));
  // The green box spans x from 1.8 to 2.8, so 1.9 is on the part that is still in view.
  const glm::vec3 edge = cam.worldToScreenPoint({1.9f, 0, -0.5f});
  // pixel() does not check its coordinates, so a point off the frame has to stop the test before
  // it is read.
  ASSERT_LT(edge.x, kSize.x);
  EXPECT_TRUE(near(pixel(image, glm::vec2(edge)), {0, 255, 0, 255})) << "the half-seen box is drawn";
  EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 3) << "two boxes on screen, one in the studio";
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 4) << "and the interface's picture";
  // Only the three visible boxes count as instances; the interface adds a draw call but no
  // instance.
  EXPECT_EQ(renderer->lastFrameStats().instances, 3);
}

TEST_F(GlRender, ACameraDrawsIntoATextureThatAPlaneShowsTheRightWayUp) {
  // Far away, a camera looks at a red box above a green one.
  Camera& distant = camera({100, 0, -5}, {100, 0, 0});
  distant.targetTexture = Texture::renderTarget(64, 64);
  distant.backgroundColor = {0, 0, 1, 1};
  auto flat = [](glm::vec4 c) {
    auto m = Material::create(c);
    m->unlit = true;
    return m;
  };
  model(primitives::box(), flat({1, 0, 0, 1}), {100, 1, 0});
  model(primitives::box(), flat({0, 1, 0, 1}), {100, -1, 0});

  // Here, a plane turned to face the main camera shows what it saw.
  Camera& main = camera({0, 0, -5}, {0, 0, 0});
  main.backgroundColor = {0, 0, 0, 1};
  // White and unlit, so the plane shows the texture's colours unchanged.
  auto screenMaterial = flat({1, 1, 1, 1});
  screenMaterial->texture = distant.targetTexture;
  MeshRenderer& screen = model(primitives::plane(4.f), screenMaterial, {0, 0, 0});
  // A quarter turn about x swings the plane's upward side round to -z, where the main camera
  // stands.
  screen.transform().setRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));

  // One draw has to do both: the distant camera's picture must be finished before the main camera
  // samples it.
  const Image image = draw();
  auto at = [&](glm::vec3 p) { return pixel(image, glm::vec2(main.worldToScreenPoint(p))); };
  // The distant camera sees its boxes at about a third of its height above and below the middle.
  EXPECT_TRUE(near(at({0, 0.7f, 0}), {255, 0, 0, 255})) << "top of the plane";
  EXPECT_TRUE(near(at({0, -0.7f, 0}), {0, 255, 0, 255})) << "bottom of the plane";
  // The plane reaches 2 units each way from its middle, so 1.8 is still on it near a corner and
  // 2.5 is past its edge.
  EXPECT_TRUE(near(at({1.8f, 1.8f, 0}), {0, 0, 255, 255})) << "its background";
  EXPECT_TRUE(near(at({0, 2.5f, 0}), {0, 0, 0, 255})) << "above the plane";
}

TEST_F(GlRender, WithFogOnACameraFilmingIntoATextureKeepsItsOwnBackground) {
  RenderSettings::current().fog = true;
  RenderSettings::current().fogColor = {0.2f, 0.8f, 0.2f};
  RenderSettings::current().fogStartDistance = 50.f;  // nothing here is far enough to fade
  RenderSettings::current().fogEndDistance = 100.f;
  Camera& distant = camera({100, 0, -5}, {100, 0, 0});
  distant.targetTexture = Texture::renderTarget(32, 32);
  // No model stands in front of this camera, so its texture holds nothing but the background: blue
  // if it is kept, green if the fog colour took its place.
  distant.backgroundColor = {0, 0, 1, 1};

  Camera& main = camera({0, 0, -5}, {0, 0, 0});
  auto screenMaterial = Material::create({1, 1, 1, 1});
  screenMaterial->unlit = true;
  screenMaterial->texture = distant.targetTexture;
  MeshRenderer& screen = model(primitives::plane(4.f), screenMaterial, {0, 0, 0});
  screen.transform().setRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));

  const Image image = draw();
  auto at = [&](glm::vec3 p) { return pixel(image, glm::vec2(main.worldToScreenPoint(p))); };
  EXPECT_TRUE(near(at({0, 0, 0}), {0, 0, 255, 255})) << "the texture shows the camera's own background";
  EXPECT_TRUE(near(at({0, 2.5f, 0}), rgb8({0.2f, 0.8f, 0.2f}))) << "the screen's sky is the fog";
}

TEST_F(GlRender, TheInterfaceIsDrawnOverTheSceneBlendedAndClipped) {
  camera({0, 0, -5}, {0, 0, 0});
  const auto white = Material::create();
  white->unlit = true;
  model(primitives::box({20, 20, 1}), white, {0, 0, 0});  // fills the view

  // Top row red, bottom row green: uv (0, 0) is the image's top-left.
  auto stripes = Texture::fromImage({1, 2, {255, 0, 0, 255, 0, 255, 0, 255}}, Texture::Filter::Nearest);
  UiDrawList ui;
  ui.size = kSize;
  // Appends one quad to the shared vertex and index lists, plus a command that draws its six
  // indices. Indices are absolute, so they are offset by the vertices already present: the second
  // quad starts at index 6 and uses vertices 4, 5, 6 and 4, 6, 7.
  auto quad = [&](glm::vec2 a, glm::vec2 b, glm::vec4 colour, const Texture* t, glm::ivec4 clip) {
    const auto first = static_cast<uint32_t>(ui.indices.size());
    const auto base = static_cast<uint32_t>(ui.vertices.size());
    ui.vertices.push_back({a, {0, 0}, colour});
    ui.vertices.push_back({{b.x, a.y}, {1, 0}, colour});
    ui.vertices.push_back({b, {1, 1}, colour});
    ui.vertices.push_back({{a.x, b.y}, {0, 1}, colour});
    ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ui.commands.push_back({t, clip, first, 6});
  };
  quad({0, 0}, {48, 64}, {0, 0, 1, 0.5f}, nullptr, {0, 0, 24, 64});      // half-clear blue, clipped to x < 24
  // An all-zero clip rectangle means no clipping, so this quad is drawn whole.
  quad({48, 64}, {96, 128}, {1, 1, 1, 1}, stripes.get(), {0, 0, 0, 0});  // the stripes, bottom right

  const Image image = draw(&ui);
  // Half of blue (0, 0, 255) and half of white give (128, 128, 255).
  EXPECT_TRUE(near(pixel(image, 10, 30), {128, 128, 255, 255}, 4)) << "blue over white at half";
  // x = 36 is inside the quad, which reaches 48, but past the clip edge at 24, so the white scene
  // shows.
  EXPECT_TRUE(near(pixel(image, 36, 30), {255, 255, 255, 255})) << "clipped away";
  // The quad runs from y = 64 to 128 and its stripes meet at 96, so y = 80 falls in the upper one
  // and y = 120 in the lower one.
  EXPECT_TRUE(near(pixel(image, 72, 80), {255, 0, 0, 255})) << "upper stripe";
  EXPECT_TRUE(near(pixel(image, 72, 120), {0, 255, 0, 255})) << "lower stripe";
  // One call for the box and one for each of the two interface commands.
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3);
}

TEST_F(GlRender, AMeshWhoseDataChangesIsDrawnWithTheNewData) {
  Camera& cam = camera({0, 0, -6}, {0, 0, 0});
  cam.backgroundColor = {0, 0, 0, 1};
  const auto white = Material::create();
  white->unlit = true;
  // combine() is used to bake the offset into the vertices. The renderer stays at the origin, so
  // only the mesh data can move the picture.
  const auto left =
      primitives::combine({{primitives::box(), glm::translate(glm::mat4(1), {-1.5f, 0, 0}), 0}});
  const auto right =
      primitives::combine({{primitives::box(), glm::translate(glm::mat4(1), {1.5f, 0, 0}), 0}});
  auto trail = Mesh::create(left->vertices(), left->indices(), {}, "Trail");
  model(trail, white, {0, 0, 0});
  auto at = [&](const Image& image, float x) {
    return pixel(image, glm::vec2(cam.worldToScreenPoint({x, 0, -0.5f})));
  };

  // This first draw matters: the renderer has now used the old data, so the second draw shows
  // whether it notices the change.
  Image image = draw();
  EXPECT_TRUE(near(at(image, -1.5f), {255, 255, 255, 255}));
  EXPECT_TRUE(near(at(image, 1.5f), {0, 0, 0, 255}));
  ASSERT_TRUE(trail->setData(right->vertices(), right->indices()));
  image = draw();
  EXPECT_TRUE(near(at(image, -1.5f), {0, 0, 0, 255}));
  EXPECT_TRUE(near(at(image, 1.5f), {255, 255, 255, 255}));
}

TEST_F(GlRender, AScreenshotIsThePngOfTheLastFrameAndNeedsOne) {
  test::TempDir dir;
  std::string error;
  // Nothing has been drawn yet, so saving must fail and say why through the error string.
  EXPECT_FALSE(renderer->saveScreenshot(dir / "none.png", error));
  EXPECT_NE(error.find("no frame has been rendered"), std::string::npos) << error;

  camera({0, 0, -5}, {0, 0, 0});
  const Image image = draw();
  ASSERT_TRUE(renderer->saveScreenshot(dir / "shot.png", error)) << error;
  std::ifstream in(dir / "shot.png", std::ios::binary);
  // 24 bytes reach just past the image size: an 8-byte signature, the first chunk's length and
  // type, then width at byte 16 and height at byte 20.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(in);
  // The signature's first byte is not a letter; the name follows it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
  // PNG stores numbers with the highest byte first, so a width of 96 is the bytes 0, 0, 0, 96.
  auto be32 = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  EXPECT_EQ(be32(16), kSize.x);
  EXPECT_EQ(be32(20), kSize.y);

  // A missing folder is not created; the save fails and reports it.
  EXPECT_FALSE(renderer->saveScreenshot(dir / "no-such-folder" / "shot.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(GlRender, AFieldOfThirtySoldiersAndThreeHundredEnemiesTakesFourDrawCalls) {
  camera({0, 15, -15}, {0, 0, 5});
  light({0.3f, -1, 0.5f});
  const auto soldier = primitives::combine(
      {{primitives::sphere(0.3f), glm::translate(glm::mat4(1), {0, 1.1f, 0}), 0},
       {primitives::box({0.6f, 0.8f, 0.4f}), glm::translate(glm::mat4(1), {0, 0.5f, 0}), 1},
       {primitives::cylinder(0.05f, 0.8f), glm::translate(glm::mat4(1), {0.35f, 0.6f, 0.2f}), 2}});
  const auto skin = Material::create({1, .8f, .6f, 1}), cloth = Material::create({.2f, .4f, .2f, 1}),
             steel = Material::create({.4f, .4f, .45f, 1});
  // The null material leaves the renderer's list alone until setMaterials() supplies all three
  // slots.
  for (int i = 0; i < 30; ++i)
    model(soldier, nullptr, {i % 6 - 3, 0, i / 6}).setMaterials({skin, cloth, steel});
  const auto enemy = primitives::capsule(0.3f, 1.2f);
  const auto body = Material::create();
  // i % 3 is zero for 100 enemies, which turn green, and the other 200 are red; both colours must
  // share one batch.
  for (int i = 0; i < 300; ++i)
    model(enemy, body, {(i % 20) - 10, 0.6f, 8 + i / 20})
        .setTint(0, i % 3 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
  draw();
  const FrameStats stats = renderer->lastFrameStats();
  EXPECT_EQ(stats.drawCalls, 4);
  // 30 soldiers with three slots each and 300 enemies: 90 + 300. This holds only while the camera
  // sees every figure, because instances out of view are not counted.
  EXPECT_EQ(stats.instances, 390);
  EXPECT_EQ(stats.triangles,
            static_cast<int64_t>(30 * soldier->triangleCount() + 300 * enemy->triangleCount()));
}

}  // namespace
}  // namespace mb
