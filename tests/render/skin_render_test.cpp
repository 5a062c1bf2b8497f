// What the GPU makes of skins, cut-outs and pictures: a figure drawn in one call still shows
// each bone where its object stands, with its own colours and light; a cut-out shows what is
// behind it where its picture is clear; a camera whose picture nothing shows does not film.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"
#include "platform/material.h"
#include "platform/rig.h"
#include "platform/texture.h"

namespace mb {
namespace {

using test::near;

class SkinRender : public test::GlTest {
 protected:
  static std::shared_ptr<Material> flat(glm::vec4 c) {
    auto m = Material::create(c);
    // Without light, a pixel shows the material's colour as it is, so tests can compare against
    // plain numbers.
    m->unlit = true;
    return m;
  }
  // A body (slot 0) and an arm (slot 1) hanging off its right side on a bone of its own.
  static Rig puppet() {
    RigBuilder b("puppet");
    b.bone("body", "", {0, 0, 0}).bone("arm", "body", {0.8f, 0.5f, 0});
    b.part("body", primitives::box(), glm::translate(glm::mat4(1), {0, 0.5f, 0}), 0);
    // Parts are placed in the figure's space. This box has the same place as its bone, so in the
    // arm's own space it is centred on the origin and its front face lies at z = -0.2.
    b.part("arm", primitives::box(glm::vec3(0.4f)), glm::translate(glm::mat4(1), {0.8f, 0.5f, 0}), 1);
    return b.build();
  }
};

TEST_F(SkinRender, OneCallDrawsEveryFigureEachBoneWhereItStandsAndATintOnlyOnItsFigure) {
  Camera& cam = camera({0, 1, -8}, {0, 1, 0});
  cam.backgroundColor = {0, 0, 0, 1};
  const Rig rig = puppet();
  const std::vector<std::shared_ptr<Material>> looks = {flat({1, 0, 0, 1}), flat({1, 1, 1, 1})};
  GameObject* a = buildRig(scenes(), rig, looks);
  a->transform().setPosition({-1.5f, 0, 0});
  GameObject* b = buildRig(scenes(), rig, looks);
  b->transform().setPosition({1.5f, 0, 0});
  // Only the bone moves, by 1.2 upwards; the mesh is shared with b, whose arm has to stay at 0.5.
  a->transform().find("body/arm")->setLocalPosition({0.8f, 1.7f, 0});  // raised
  // The tint goes to b's body as well, but the body has no triangles in slot 1 and so stays red.
  // White times blue makes the arm blue.
  for (MeshRenderer* r : b->getComponentsInChildren<MeshRenderer>()) r->setTint(1, {0, 0, 1, 1});

  const Image image = draw();
  // The probes are points in the world, sent through the same camera that drew the picture, so
  // they follow if the camera is moved.
  auto at = [&](glm::vec3 p) { return pixel(image, glm::vec2(cam.worldToScreenPoint(p))); };
  EXPECT_TRUE(near(at({-1.5f, 0.5f, -0.5f}), {255, 0, 0, 255})) << "a's body";
  EXPECT_TRUE(near(at({-0.7f, 1.7f, -0.2f}), {255, 255, 255, 255})) << "a's arm, raised with its bone";
  // The arm used to cover x from -0.9 to -0.5 at this height and the body ends at -1.0, so the
  // probe at -0.6 hits neither.
  EXPECT_TRUE(near(at({-0.6f, 0.5f, -0.2f}), {0, 0, 0, 255})) << "nothing where a's arm was";
  EXPECT_TRUE(near(at({1.5f, 0.5f, -0.5f}), {255, 0, 0, 255})) << "b's body: its tint is on slot 1 only";
  EXPECT_TRUE(near(at({2.3f, 0.5f, -0.2f}), {0, 0, 255, 255})) << "b's tinted arm";
  EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 1);
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
  // One draw with two instances: the raised arm and the tint are data of an instance and cost no
  // further call.
  EXPECT_EQ(renderer->lastFrameStats().instances, 2);
}

TEST_F(SkinRender, ALitFoggedFigureLooksAsItsBonesDrawnOneByOne) {
  RenderSettings::current().ambientLight = {0.3f, 0.3f, 0.3f};
  RenderSettings::current().fog = true;
  RenderSettings::current().fogColor = {0.6f, 0.6f, 0.7f};
  RenderSettings::current().fogStartDistance = 2.f;
  RenderSettings::current().fogEndDistance = 20.f;
  light(glm::normalize(glm::vec3(0.4f, -1, 0.7f)));
  Camera& cam = camera({0, 3, -7}, {0, 0.5f, 0});
  const Rig rig = puppet();
  const std::vector<std::shared_ptr<Material>> looks = {Material::create({0.9f, 0.5f, 0.2f, 1}),
                                                        Material::create({0.3f, 0.7f, 0.9f, 1})};
  // Both turns matter for the light: normals have to rotate with the figure and with the arm's
  // bone, or the shading would differ between the two ways of drawing.
  const glm::quat turn = glm::angleAxis(glm::radians(35.f), glm::vec3(0, 1, 0));
  const glm::quat tilt = glm::angleAxis(glm::radians(50.f), glm::vec3(1, 0, 0));
  GameObject* skinned = buildRig(scenes(), rig, looks);
  skinned->transform().setRotation(turn);
  skinned->transform().find("body/arm")->setLocalRotation(tilt);
  // The same bones as plain renderers, in the same place: copies of the bone meshes that
  // belong to no skin.
  GameObject* plain = scenes().create("Plain");
  plain->transform().setRotation(turn);
  Transform* parent = &plain->transform();
  // Each new object becomes the parent of the next. That is right for this rig because its bones
  // form a single chain, body and then arm; a branching rig would need its parents looked up.
  for (const RigBone& bone : rig.bones) {
    GameObject* go = scenes().create(bone.name, parent);
    go->transform().setLocalPosition(bone.rest.position);
    if (bone.name == "arm") go->transform().setLocalRotation(tilt);
    auto* r = go->addComponent<MeshRenderer>();
    // Using bone.mesh itself would bring the skin along, and both pictures would be drawn the same
    // way.
    r->setMesh(Mesh::create(bone.mesh->vertices(), bone.mesh->indices(), bone.mesh->subMeshes()));
    r->setMaterials(looks);
    parent = &go->transform();
  }

  // The two figures stand in the same place, so just one is active for each picture.
  plain->setActive(false);
  const Image asSkin = draw();
  EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 1);
  plain->setActive(true);
  skinned->setActive(false);
  const Image oneByOne = draw();
  EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 2) << "the body, the arm";

  // Face centres of the body and of the tilted arm.
  const Transform* arm = plain->transform().find("body/arm");
  // The points come from the plain figure but hold for both, since the poses are equal: front and
  // top of the body, then front and top of the arm.
  const glm::vec3 spots[] = {plain->transform().localToWorldMatrix() * glm::vec4(0, 0.5f, -0.5f, 1),
                             plain->transform().localToWorldMatrix() * glm::vec4(0, 1.f, 0, 1),
                             arm->localToWorldMatrix() * glm::vec4(0, 0, -0.2f, 1),
                             arm->localToWorldMatrix() * glm::vec4(0, 0.2f, 0, 1)};
  const glm::ivec4 sky = rgb8(RenderSettings::current().fogColor);
  for (const glm::vec3& p : spots) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
    const glm::vec2 at(cam.worldToScreenPoint(p));
    // Two pictures of nothing but background would agree as well, so each point must first differ
    // from the fog colour.
    EXPECT_FALSE(near(pixel(oneByOne, at), sky)) << "the figure is there";
    // The bones reach the GPU by different routes, so a channel may round one step apart.
    EXPECT_TRUE(near(pixel(asSkin, at), pixel(oneByOne, at), 1));
  }
}

TEST_F(SkinRender, ACutOutShowsWhatIsBehindWhereItsPictureIsClear) {
  Camera& cam = camera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = {0, 0, 1, 1};
  model(primitives::box({6, 6, 0.1f}), flat({0, 1, 0, 1}), {0, 0, 2});  // a green wall behind
  // Left half opaque red, right half clear.
  auto half = flat({1, 1, 1, 1});
  // Nearest filtering keeps the two texels apart; blending them would give alpha values between 0
  // and 1 around the cutoff.
  half->texture = Texture::fromImage({2, 1, {255, 0, 0, 255, 0, 0, 0, 0}}, Texture::Filter::Nearest);
  half->alphaCutoff = 0.5f;
  const auto plane = primitives::plane(2.f);
  for (float y : {1.2f, -1.2f}) {
    MeshRenderer& quad = model(plane, half, {0, y, 0});
    // The plane lies flat with its face up; this turn points it along -z, towards the camera at z
    // = -5.
    quad.transform().setRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));
  }
  const Image image = draw();
  auto at = [&](glm::vec3 p) { return pixel(image, glm::vec2(cam.worldToScreenPoint(p))); };
  for (float y : {1.2f, -1.2f}) {
    EXPECT_EQ(at({-0.5f, y, 0}), glm::ivec4(255, 0, 0, 255)) << "opaque where the picture is";
    // Green means the clear half was left out entirely: had it been drawn, its black texel would
    // show, and had it still hidden what lies behind, the blue background would.
    EXPECT_TRUE(near(at({0.5f, y, 0}), {0, 255, 0, 255})) << "the wall behind where it is clear";
  }
  EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 2) << "the wall, both cut-outs in one batch";
}

TEST_F(SkinRender, ACameraFilmsItsPictureOnlyInFramesThatShowIt) {
  // The studio stands 100 units aside, so neither camera has the other's box in view and the draw
  // calls can be told apart.
  Camera& studio = camera({100, 0, -5}, {100, 0, 0});
  studio.targetTexture = Texture::renderTarget(32, 32);
  studio.backgroundColor = {0, 0, 1, 1};
  model(primitives::box(), flat({1, 0, 0, 1}), {100, 0, 0});
  Camera& main = camera({0, 0, -5}, {0, 0, 0});
  main.backgroundColor = {0, 0, 0, 1};
  model(primitives::box(), flat({0, 1, 0, 1}), {0, 0, 0});

  draw();
  EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 1)
      << "only the screen's box: nothing shows the picture";

  // The interface shows it (as the unit preview does).
  UiDrawList ui;
  ui.size = kSize;
  // One triangle from the top left corner is enough to show the picture; the texture coordinates
  // run from 0 to 1 over 20 pixels.
  ui.vertices = {
      {{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{20, 0}, {1, 0}, {1, 1, 1, 1}}, {{0, 20}, {0, 1}, {1, 1, 1, 1}}};
  ui.indices = {0, 1, 2};
  ui.commands = {{studio.targetTexture.get(), {0, 0, 0, 0}, 0, 3}};
  const Image shown = draw(&ui);
  EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 2) << "the studio's box is filmed too";
  // Pixel (2, 1) lies near the picture's corner, at roughly a tenth of its width, where the
  // studio's background shows and not its red box.
  EXPECT_TRUE(near(pixel(shown, 2, 1), {0, 0, 255, 255})) << "the picture's background";

  // A plane in the world shows it.
  auto screenMaterial = flat({1, 1, 1, 1});
  screenMaterial->texture = studio.targetTexture;
  // The plane stands up and to the left so that it does not cover the box in the middle.
  MeshRenderer& screen = model(primitives::plane(1.f), screenMaterial, {-1.8f, 1.8f, 0});
  screen.transform().setRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));
  // No interface is passed this time, so the plane alone has to make the studio film again.
  draw();
  EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 3)
      << "the studio's box, the screen's box and the plane";
}

}  // namespace
}  // namespace mb
