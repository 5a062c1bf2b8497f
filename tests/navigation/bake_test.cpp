// What the bake makes walkable: surfaces by their transforms, obstacles carved by theirs.
#include <cctype>
#include <optional>
#include <string>

#include "nav_fixture.h"

namespace mb::test {
namespace {

// Each case lays one ground quad, optionally sets a box on it, bakes, and asks for the mesh point
// nearest to a probe. A walkable probe comes back almost unmoved, while a blocked one comes back
// at least half a metre away. Transforms are set before the bake, so the result shows whether
// scale, yaw and the enabled flag reach the mesh.
struct BakeCase {
  const char* what;
  glm::vec3 groundAt{0.f};
  glm::vec3 groundScale{1.f};
  float groundYaw = 0.f;
  std::optional<glm::vec3> boxSize;  // a box at (0, groundAt.y + 1, 0) when set
  float boxYaw = 0.f;
  bool boxEnabled = true;
  glm::vec3 probe{0.f};
  bool walkable = true;  // the probe is its own nearest point
};

class BakeTest : public NavTest, public ::testing::WithParamInterface<BakeCase> {};

TEST_P(BakeTest, TheProbeIsWalkableOrPushedOut) {
  const BakeCase& c = GetParam();
  NavMeshSurface* g = ground({20.f, 20.f}, c.groundAt);
  g->transform().setLocalScale(c.groundScale);
  g->transform().setEulerAngles({0.f, c.groundYaw, 0.f});
  if (c.boxSize) {
    NavMeshObstacle* o = box(c.groundAt + glm::vec3(0.f, 1.f, 0.f), *c.boxSize);
    o->transform().setEulerAngles({0.f, c.boxYaw, 0.f});
    o->setEnabled(c.boxEnabled);
  }
  // The bake is called by hand after the last transform change, so it works on the final layout.
  ASSERT_TRUE(nav().bake());
  const std::optional<glm::vec3> near = nav().nearestPoint(c.probe);
  // Stops here when there is no nearest point, because the lines below dereference it.
  ASSERT_TRUE(near.has_value());
  EXPECT_NEAR(near->y, c.probe.y, 0.05f) << "the mesh lies on the ground";
  if (c.walkable)
    EXPECT_LT(flatDistance(*near, c.probe), 0.01f);
  else
    EXPECT_GT(flatDistance(*near, c.probe), 0.5f);
}

// The ground is 20 m wide, so its edge is at 10: x = 15 is off it until a scale of 2 moves the
// edge to 20. Scaled by 2.5 along z, it reaches 25, and the 90 degree yaw turns that length onto
// x, where 22 fits. The box covers x to 4 but z to just 0.5; turned, it swaps the two, so (3, 0,
// 0) becomes free and (0, 0, 3) blocked.
INSTANTIATE_TEST_SUITE_P(
    Cases, BakeTest,
    ::testing::Values(
        BakeCase{.what = "open ground", .probe = {3.f, 0.f, 3.f}},
        BakeCase{.what = "raised ground", .groundAt = {0.f, 3.f, 0.f}, .probe = {3.f, 3.f, 3.f}},
        BakeCase{.what = "beyond an unscaled edge", .probe = {15.f, 0.f, 0.f}, .walkable = false},
        BakeCase{.what = "scaled ground reaches further",
                 .groundScale = {2.f, 1.f, 2.f},
                 .probe = {15.f, 0.f, 0.f}},
        BakeCase{.what = "turned ground",
                 .groundScale = {1.f, 1.f, 2.5f},
                 .groundYaw = 90.f,
                 .probe = {22.f, 0.f, 0.f}},
        BakeCase{.what = "inside a box",
                 .boxSize = glm::vec3(8.f, 2.f, 1.f),
                 .probe = {3.f, 0.f, 0.f},
                 .walkable = false},
        BakeCase{.what = "inside a turned box",
                 .boxSize = glm::vec3(8.f, 2.f, 1.f),
                 .boxYaw = 90.f,
                 .probe = {0.f, 0.f, 3.f},
                 .walkable = false},
        BakeCase{.what = "where a turned box is not",
                 .boxSize = glm::vec3(8.f, 2.f, 1.f),
                 .boxYaw = 90.f,
                 .probe = {3.f, 0.f, 0.f}},
        BakeCase{.what = "under a disabled box",
                 .boxSize = glm::vec3(8.f, 2.f, 1.f),
                 .boxEnabled = false,
                 .probe = {3.f, 0.f, 0.f}}),
    [](const ::testing::TestParamInfo<BakeCase>& param) {
      std::string name = param.param.what;
      // Test names may hold letters, digits and underscores, so "open ground" becomes
      // "open_ground". Two cases must not end up with the same name.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace mb::test
