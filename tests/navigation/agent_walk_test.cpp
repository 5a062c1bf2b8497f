// Agents on a real Recast mesh: around obstacles, stopping, off-surface goals, one another.
#include <algorithm>
#include <cmath>
#include <vector>

#include "nav_fixture.h"

namespace mb::test {
namespace {

// Walks agents over a baked ground with a wall in the middle, checking the route they take as well
// as where they stop. Each test places agents, gives them a destination and runs frames until
// hasPath() turns false, which is how arrival is recognised. Positions are sampled along the way
// where the route matters, and the wall check looks from above, ignoring height.
bool insideBox(glm::vec3 p, glm::vec3 center, glm::vec3 size) {
  return std::abs(p.x - center.x) < size.x * 0.5f && std::abs(p.z - center.z) < size.z * 0.5f;
}

class AgentWalkTest : public NavTest {
 protected:
  // A 20 x 40 ground with a wall across the middle, between the two ends.
  void SetUp() override {
    ground({20.f, 40.f});
    box(kBoxCenter, kBoxSize);
  }
  // A centre height of 1 with a size of 2 stands the wall on the ground. It spans x from -4 to 4
  // on a ground reaching from -10 to 10, leaving a way round on both sides.
  static constexpr glm::vec3 kBoxCenter{0.f, 1.f, 0.f};
  static constexpr glm::vec3 kBoxSize{8.f, 2.f, 2.f};
};

TEST_F(AgentWalkTest, WalksAroundTheObstacleAndStopsWithinStoppingDistance) {
  NavMeshAgent* a = agent({0.f, 0.f, -15.f});
  a->stoppingDistance = 0.5f;
  const glm::vec3 goal{0.f, 0.f, 15.f};
  a->setDestination(goal);

  // Start and goal both lie at x = 0, so this is the largest sideways detour. Clearing the wall
  // takes more than half its width, 4.
  float widest = 0.f;
  bool enteredBox = false;
  const bool arrived = runUntil(
      [&] {
        const glm::vec3 p = a->transform().position();
        widest = std::max(widest, std::abs(p.x));
        enteredBox = enteredBox || insideBox(p, kBoxCenter, kBoxSize);
        return !a->hasPath();
      },
      30.0);
  ASSERT_TRUE(arrived) << "still " << a->remainingDistance() << " m to go";
  EXPECT_TRUE(nav().hasMesh());
  EXPECT_GT(widest, kBoxSize.x * 0.5f) << "the path never left the straight line";
  EXPECT_FALSE(enteredBox);
  frames(30);  // settles
  EXPECT_LE(flatDistance(a->transform().position(), goal), a->stoppingDistance + 0.05f);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);
}

TEST_F(AgentWalkTest, FacesAlongItsVelocity) {
  // At x = -6 the straight line passes beside the wall, whose edge is at -4.
  NavMeshAgent* a = agent({-6.f, 0.f, -15.f});
  a->setDestination({-6.f, 0.f, 15.f});
  seconds(1.0);
  ASSERT_GT(glm::length(a->velocity()), 1.f);
  const glm::vec3 along = glm::normalize(glm::vec3(a->velocity().x, 0.f, a->velocity().z));
  // A dot product of 0.99 allows about 8 degrees between facing and movement.
  EXPECT_GT(glm::dot(a->transform().forward(), along), 0.99f);
}

TEST_F(AgentWalkTest, StopHoldsItsPlaceAndResumeWalksOnToTheSameDestination) {
  NavMeshAgent* a = agent({0.f, 0.f, -15.f});
  const glm::vec3 goal{0.f, 0.f, 15.f};
  a->setDestination(goal);
  seconds(1.5);
  a->Stop();
  // One frame passes before the place is noted, so a last bit of movement after Stop does not
  // count as drift.
  frames(1);
  const glm::vec3 held = a->transform().position();
  EXPECT_GT(held.z, -14.f) << "it had not started walking";
  seconds(2.0);
  EXPECT_TRUE(a->isStopped());
  EXPECT_LT(glm::distance(a->transform().position(), held), 1e-4f);
  EXPECT_EQ(a->velocity(), glm::vec3(0.f));
  // A stopped agent keeps its path; otherwise the wait after Resume would end at once, far from
  // the goal.
  EXPECT_TRUE(a->hasPath());

  a->Resume();
  EXPECT_FALSE(a->isStopped());
  ASSERT_TRUE(runUntil([&] { return !a->hasPath(); }, 30.0));
  EXPECT_LE(flatDistance(a->transform().position(), goal), 0.15f);
}

TEST_F(AgentWalkTest, WarpMovesAtOnceAndTheWalkGoesOn) {
  NavMeshAgent* a = agent({0.f, 0.f, -15.f});
  const glm::vec3 goal{6.f, 0.f, 15.f};
  a->setDestination(goal);
  seconds(0.5);
  // The warp lands past the wall, 7 m short of the goal. The position is checked before a frame
  // runs, then again with a wider margin because the agent has walked on by then.
  a->warp({6.f, 0.f, 8.f});
  EXPECT_LT(flatDistance(a->transform().position(), {6.f, 0.f, 8.f}), 1e-3f);
  frames(1);
  EXPECT_LT(flatDistance(a->transform().position(), {6.f, 0.f, 8.f}), 0.2f);
  ASSERT_TRUE(runUntil([&] { return !a->hasPath(); }, 10.0));
  EXPECT_LE(flatDistance(a->transform().position(), goal), 0.15f);
}

struct OffSurfaceCase {
  const char* what;
  glm::vec3 asked;
  // The ground is eroded by the bake radius (0.6 m at 0.3 m cells); the agent keeps its own
  // radius (0.5 m) off the edge on top of that.
  glm::vec3 nearest;
};

TEST_F(AgentWalkTest, ADestinationOffTheSurfaceEndsAtTheNearestPointOnIt) {
  // The two margins add up to 1.1: the right edge 10 - 1.1 gives 8.9, the far end 20 - 1.1 gives
  // 18.9, and the wall face at z = 1 gives 2.1.
  const OffSurfaceCase cases[] = {
      {"beyond the right edge", {25.f, 0.f, 5.f}, {8.9f, 0.f, 5.f}},
      {"beyond the far end", {-3.f, 0.f, 35.f}, {-3.f, 0.f, 18.9f}},
      {"high above the ground", {4.f, 6.f, 6.f}, {4.f, 0.f, 6.f}},
      {"inside the obstacle", {3.f, 1.f, 0.2f}, {3.f, 0.f, 2.1f}},
  };
  for (const OffSurfaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshAgent* a = agent({0.f, 0.f, 10.f});
    a->setDestination(c.asked);
    ASSERT_TRUE(runUntil([&] { return !a->hasPath(); }, 30.0))
        << "at " << a->transform().position().x << ", " << a->transform().position().z << " for "
        << a->destination().x << ", " << a->destination().z << ": " << a->remainingDistance();
    EXPECT_LT(glm::distance(a->destination(), c.nearest), 0.45f);
    // Measured against destination(), which holds the point on the surface and not the one asked
    // for.
    EXPECT_LE(flatDistance(a->transform().position(), a->destination()), 0.15f);
    EXPECT_LT(std::abs(a->transform().position().y), 0.05f);
    // The next agent starts from the same spot, so this one must be out of its way.
    scenes().destroy(&a->gameObject());
    frames(1);
  }
}

TEST_F(AgentWalkTest, TwoAgentsWalkingAtEachOtherPassWithoutOverlapping) {
  NavMeshAgent* north = agent({-5.f, 0.f, -16.f}, "North");
  NavMeshAgent* south = agent({-5.f, 0.f, -4.f}, "South");
  // Each agent's goal is the other's start on one line, so they would collide head-on unless they
  // step aside.
  north->setDestination({-5.f, 0.f, -4.f});
  south->setDestination({-5.f, 0.f, -16.f});
  const float touching = north->radius + south->radius;
  float closest = 1e9f;
  const bool bothArrived = runUntil(
      [&] {
        closest =
            std::min(closest, flatDistance(north->transform().position(), south->transform().position()));
        return !north->hasPath() && !south->hasPath();
      },
      30.0);
  EXPECT_TRUE(bothArrived);
  EXPECT_GE(closest, touching - 0.1f);
}

TEST_F(AgentWalkTest, TimeScaleZeroFreezesAgents) {
  NavMeshAgent* a = agent({6.f, 0.f, -15.f});
  a->setDestination({6.f, 0.f, 15.f});
  seconds(0.5);
  engine.time().setTimeScale(0.f);
  // Read after the scale is set, so an exact match is required: no movement at all while frames
  // keep running.
  const glm::vec3 frozen = a->transform().position();
  seconds(1.0);
  EXPECT_EQ(a->transform().position(), frozen);
  engine.time().setTimeScale(1.f);
  seconds(0.5);
  EXPECT_GT(a->transform().position().z, frozen.z + 0.5f);
}

}  // namespace
}  // namespace mb::test
