// Baking the same ground again reuses the remembered tile data; any change bakes anew.
#include <array>
#include <string>
#include <vector>

#include "nav_fixture.h"
#include "platform/recast/nav_cache.h"
#include "platform/recast/nav_world.h"

namespace mb::test {
namespace {

// A 20 x 40 ground with a wall of 8 x 2 x 2 across its middle, moved `wallX` to the side.
NavBakeInput groundWithWall(float wallX) {
  NavBakeInput in;
  in.surfaces.push_back({glm::vec3(-10.f, 0.f, -20.f), glm::vec3(10.f, 0.f, -20.f),
                         glm::vec3(10.f, 0.f, 20.f), glm::vec3(-10.f, 0.f, 20.f)});
  std::array<glm::vec3, 8> box;
  const float xs[4] = {-4.f, 4.f, 4.f, -4.f}, zs[4] = {-1.f, -1.f, 1.f, 1.f};
  for (int i = 0; i < 4; ++i) {
    box[i] = {wallX + xs[i], 0.f, zs[i]};
    box[i + 4] = {wallX + xs[i], 2.f, zs[i]};
  }
  in.obstacles.push_back(box);
  return in;
}

// Two agents crossing around the wall, one step of 1/60 s at a time: every position they pass.
std::vector<glm::vec3> crossingWalk(NavWorld& world) {
  const int a = world.addAgent({-2.f, 0.f, -15.f}, {});
  const int b = world.addAgent({2.f, 0.f, 15.f}, {});
  EXPECT_TRUE(world.setTarget(a, {2.f, 0.f, 15.f}));
  EXPECT_TRUE(world.setTarget(b, {-2.f, 0.f, -15.f}));
  std::vector<glm::vec3> trace;
  for (int i = 0; i < 900; ++i) {
    world.update(1.f / 60.f);
    trace.push_back(world.position(a));
    trace.push_back(world.position(b));
  }
  EXPECT_LT(flatDistance(world.position(a), {2.f, 0.f, 15.f}), 0.3f) << "the walk reaches its end";
  return trace;
}

TEST(NavBakeCacheTest, TheSameGroundAgainGivesAMeshOnWhichAgentsWalkExactlyAsOnANewBake) {
  clearNavMeshCache();
  const NavBakeInput input = groundWithWall(0.f);
  std::string error;
  NavWorld world;
  ASSERT_TRUE(world.bake(input, error)) << error;
  EXPECT_FALSE(world.lastBakeCached());
  const std::vector<glm::vec3> fresh = crossingWalk(world);

  // As on a scene load: the same world bakes the same input again, then another world does.
  ASSERT_TRUE(world.bake(input, error)) << error;
  EXPECT_TRUE(world.lastBakeCached());
  EXPECT_EQ(crossingWalk(world), fresh);
  NavWorld other;
  ASSERT_TRUE(other.bake(input, error)) << error;
  EXPECT_TRUE(other.lastBakeCached());
  EXPECT_EQ(crossingWalk(other), fresh);
  EXPECT_EQ(other.nearest({0.f, 0.f, 0.f}), world.nearest({0.f, 0.f, 0.f}));
}

TEST(NavBakeCacheTest, AMovedObstacleOrOtherSettingsBakeAnew) {
  clearNavMeshCache();
  std::string error;
  NavWorld world;
  ASSERT_TRUE(world.bake(groundWithWall(0.f), error)) << error;
  const glm::vec3 probe{6.f, 0.f, 0.f};  // beside the wall, under it once the wall moves by 3
  EXPECT_LT(flatDistance(*world.nearest(probe), probe), 0.01f);

  ASSERT_TRUE(world.bake(groundWithWall(3.f), error)) << error;
  EXPECT_FALSE(world.lastBakeCached());
  EXPECT_GT(flatDistance(*world.nearest(probe), probe), 0.5f) << "the mesh is the moved wall's";

  NavBakeInput wider = groundWithWall(0.f);
  wider.settings.agentRadius = 0.8f;
  ASSERT_TRUE(world.bake(wider, error)) << error;
  EXPECT_FALSE(world.lastBakeCached());

  // The crowd's capacity is no part of the mesh.
  NavBakeInput roomier = groundWithWall(0.f);
  roomier.settings.maxAgents = 64;
  ASSERT_TRUE(world.bake(roomier, error)) << error;
  EXPECT_TRUE(world.lastBakeCached());
  EXPECT_EQ(world.capacity(), 64);
  EXPECT_LT(flatDistance(*world.nearest(probe), probe), 0.01f);
}

TEST(NavBakeCacheTest, OnlyTheLastFewInputsAreRemembered) {
  clearNavMeshCache();
  std::string error;
  NavWorld world;
  ASSERT_TRUE(world.bake(groundWithWall(0.f), error)) << error;
  for (int i = 1; i < kNavMeshCacheEntries; ++i) ASSERT_TRUE(world.bake(groundWithWall(0.5f * i), error));
  ASSERT_TRUE(world.bake(groundWithWall(0.f), error));
  EXPECT_TRUE(world.lastBakeCached()) << "still among the last few";

  for (int i = 1; i <= kNavMeshCacheEntries; ++i) ASSERT_TRUE(world.bake(groundWithWall(-0.5f * i), error));
  ASSERT_TRUE(world.bake(groundWithWall(0.f), error));
  EXPECT_FALSE(world.lastBakeCached()) << "forgotten after as many others";
}

using NavigationBakeCacheTest = NavTest;

TEST_F(NavigationBakeCacheTest, BakingTheSceneAgainSaysTheMeshCameFromTheCache) {
  clearNavMeshCache();
  ground({20.f, 40.f});
  box({0.f, 1.f, 0.f}, {8.f, 2.f, 2.f});
  ASSERT_TRUE(nav().bake());
  EXPECT_FALSE(nav().lastBakeFromCache());
  ASSERT_TRUE(nav().bake());
  EXPECT_TRUE(nav().lastBakeFromCache());
}

}  // namespace
}  // namespace mb::test
