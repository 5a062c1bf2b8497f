// The crowd starts small and grows when full: ids, positions and destinations stay.
#include <string>
#include <vector>

#include "nav_fixture.h"
#include "platform/recast/nav_world.h"

namespace mb::test {
namespace {

// Two tests drive a NavWorld directly, with a hand-made quad and fixed steps, and the last goes
// through the engine's components. Agents are added in index order, so the returned id can be
// checked against the loop counter and against startOf and goalOf. The capacity doubles as agents
// are added, up to maxAgents, after which addAgent returns -1 and a component walks on outside the
// crowd.
constexpr float kStep = 1.f / 60.f;

NavBakeInput openGround(int maxAgents) {
  NavBakeInput in;
  // The quad spans 160 m each way, which leaves room for the start rows and for goals 30 m further
  // along z.
  in.surfaces.push_back({glm::vec3(-80.f, 0.f, -80.f), glm::vec3(80.f, 0.f, -80.f),
                         glm::vec3(80.f, 0.f, 80.f), glm::vec3(-80.f, 0.f, 80.f)});
  in.settings.maxAgents = maxAgents;
  return in;
}

// Rows of 25, 5 m apart (beyond one another's avoidance range), each 30 m straight ahead of its start.
glm::vec3 startOf(int i) { return {-60.f + 5.f * static_cast<float>(i % 25), 0.f, -70.f + 5.f * (i / 25)}; }
// Agent 27 is in row 1, column 2: it starts at (-50, 0, -65) and ends at (-50, 0, -35). The routes
// run parallel, so agents don't have to cross.
glm::vec3 goalOf(int i) { return startOf(i) + glm::vec3(0.f, 0.f, 30.f); }

TEST(CrowdGrowthTest, AFullCrowdDoublesKeepingIdsPositionsAndDestinations) {
  NavWorld world;
  std::string error;
  ASSERT_TRUE(world.bake(openGround(1024), error)) << error;
  const int first = world.capacity();
  ASSERT_GT(first, 0);
  ASSERT_LT(first, 1024);

  for (int i = 0; i < first; ++i) {
    ASSERT_EQ(world.addAgent(startOf(i), {}), i);
    ASSERT_TRUE(world.setTarget(i, goalOf(i)));
  }
  // One second of walking gives the agents real velocities, so a growth that reset them would show
  // up below.
  for (int s = 0; s < 60; ++s) world.update(kStep);
  // A leaver's slot is taken again before the crowd grows.
  world.removeAgent(5);
  ASSERT_EQ(world.addAgent(startOf(5), {}), 5);
  ASSERT_TRUE(world.setTarget(5, goalOf(5)));
  EXPECT_EQ(world.capacity(), first);

  // Taken after the last update. No step runs until the comparison, so any difference comes from
  // adding agents.
  std::vector<glm::vec3> at, vel;
  for (int i = 0; i < first; ++i) {
    at.push_back(world.position(i));
    vel.push_back(world.velocity(i));
  }
  // Capacity goes to 2 * first when agent number first is added, and to 4 * first at agent 2 *
  // first. The extra 40 must fit in that second doubling, so this needs a first capacity of at
  // least 20.
  const int total = 2 * first + 40;  // grows twice
  for (int i = first; i < total; ++i) {
    ASSERT_EQ(world.addAgent(startOf(i), {}), i);
    ASSERT_TRUE(world.setTarget(i, goalOf(i)));
    // Checked right after the add that overflows the first capacity, before an update could move
    // anyone.
    if (i == first)
      for (int j = 0; j < first; ++j) {
        EXPECT_LT(glm::distance(world.position(j), at[j]), 1e-3f) << "agent " << j << " stays where it was";
        EXPECT_EQ(world.velocity(j), vel[j]) << "agent " << j << " keeps its velocity";
        EXPECT_GT(world.remainingDistance(j), 1.f) << "agent " << j << " keeps its destination";
      }
  }
  EXPECT_EQ(world.capacity(), 4 * first);
  EXPECT_EQ(world.agentCount(), total);

  // Twenty seconds for 30 m, so an average of 1.5 m/s is enough to arrive.
  for (int s = 0; s < 60 * 20; ++s) world.update(kStep);
  for (int i = 0; i < total; ++i)
    EXPECT_LT(flatDistance(world.position(i), goalOf(i)), 0.3f) << "agent " << i << " arrives";
}

TEST(CrowdGrowthTest, TheCrowdGrowsNoFurtherThanTheSettingsCapacity) {
  NavWorld world;
  std::string error;
  ASSERT_TRUE(world.bake(openGround(150), error)) << error;
  // Exactly fills the limit with ids 0 to 149. The capacity must then be 150, even where a
  // doubling would overshoot it.
  for (int i = 0; i < 150; ++i) ASSERT_EQ(world.addAgent(startOf(i), {}), i);
  EXPECT_EQ(world.capacity(), 150);
  EXPECT_EQ(world.addAgent(startOf(150), {}), -1);
  EXPECT_EQ(world.agentCount(), 150);
}

using NavigationCrowdGrowthTest = NavTest;

TEST_F(NavigationCrowdGrowthTest, AgentsPastTheFirstRoomWalkOnTheMeshAndTheCeilingStaysTheSettings) {
  nav().settings.maxAgents = 150;
  ground({160.f, 160.f});
  std::vector<NavMeshAgent*> walkers;
  // One walker more than the crowd may hold; the last one, number 150, is the one named in the
  // warning.
  for (int i = 0; i < 151; ++i) {
    walkers.push_back(agent(startOf(i), "Walker " + std::to_string(i)));
    walkers.back()->setDestination(goalOf(i));
  }
  frames(2);
  EXPECT_EQ(nav().crowdSize(), 150);
  EXPECT_EQ(logs.count(LogLevel::Warning, "the crowd is full (150 agents); 'Walker 150'"), 1);
  EXPECT_TRUE(runUntil(
      [&] {
        for (NavMeshAgent* a : walkers)
          if (a->hasPath()) return false;
        return true;
      },
      30.0));
  // Includes walker 150, which has to reach its goal without a place in the crowd.
  for (int i = 0; i < 151; ++i)
    EXPECT_LT(flatDistance(walkers[i]->transform().position(), goalOf(i)), 0.3f) << "walker " << i;
  // Counted again after the whole walk: a walker left out must not log on later frames.
  EXPECT_EQ(logs.count(LogLevel::Warning, "the crowd is full"), 1);
}

}  // namespace
}  // namespace mb::test
