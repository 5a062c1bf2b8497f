// The nav system over an engine's life: failed bakes, agents leaving, scene loads.
#include <cmath>

#include "nav_fixture.h"

namespace mb::test {
namespace {

using NavigationLifecycleTest = NavTest;

// These tests drive agents through engine frames and watch the crowd size, the log and where the
// agents end up. Most never call the bake themselves: running frames triggers it, so ground,
// agents and settings are put in place first. An agent without a mesh or a crowd place still walks
// to its destination. Destroyed or disabled agents give up their place, and the same Navigation
// object serves one scene after another.
TEST_F(NavigationLifecycleTest, WithoutASurfaceTheBakeFailsOnceAndAgentsWalkStraight) {
  NavMeshAgent* a = agent({0.f, 0.f, 0.f});
  const glm::vec3 goal{10.f, 0.f, 5.f};
  a->setDestination(goal);
  const glm::vec3 dir = glm::normalize(goal);
  float offLine = 0.f;
  const bool arrived = runUntil(
      [&] {
        const glm::vec3 p = a->transform().position();
        // Distance from the straight line through the origin, where the agent starts: p minus its
        // projection on dir. At p = (2, 0, 0) the projection is (1.6, 0, 0.8), which leaves about
        // 0.89. Keeping the maximum catches a detour that later returns to the line.
        offLine = std::max(offLine, glm::length(p - dir * glm::dot(p, dir)));
        return !a->hasPath();
      },
      10.0);
  // A further second of frames after arrival, so that a bake retried and logged on later frames
  // would raise the count above one.
  frames(60);
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(nav().hasMesh());
  EXPECT_EQ(logs.count(LogLevel::Error, "no walkable mesh"), 1);
  EXPECT_LT(offLine, 1e-3f);
  EXPECT_LE(glm::distance(a->transform().position(), goal), 0.06f);
}

TEST_F(NavigationLifecycleTest, ObstaclesCoveringEveryPathLeaveNothingToWalk) {
  ground({6.f, 6.f});
  // The box reaches 4 m from the center and the ground 3 m, so no strip is left along the edges.
  box({0.f, 1.f, 0.f}, {8.f, 2.f, 8.f});
  EXPECT_FALSE(nav().bake());
  EXPECT_EQ(logs.count(LogLevel::Error, "nothing walkable"), 1);
}

TEST_F(NavigationLifecycleTest, DestroyingAnAgentMidWalkLeavesTheOthersWalking) {
  ground({20.f, 40.f});
  NavMeshAgent* doomed = agent({-4.f, 0.f, -15.f}, "Doomed");
  NavMeshAgent* other = agent({4.f, 0.f, -15.f}, "Other");
  doomed->setDestination({-4.f, 0.f, 15.f});
  other->setDestination({4.f, 0.f, 15.f});
  seconds(1.0);
  EXPECT_EQ(nav().crowdSize(), 2);
  // The doomed pointer must not be used from here on. The crowd size is read after one more frame.
  scenes().destroy(&doomed->gameObject());
  frames(1);
  EXPECT_EQ(nav().crowdSize(), 1);
  EXPECT_TRUE(runUntil([&] { return !other->hasPath(); }, 30.0));
}

TEST_F(NavigationLifecycleTest, AnAgentBeyondTheCrowdsRoomJoinsWhenAnotherLeaves) {
  // Set before the first frame runs, so the crowd is built with room for two.
  nav().settings.maxAgents = 2;
  ground({20.f, 40.f});
  NavMeshAgent* first = agent({-4.f, 0.f, -15.f});
  agent({0.f, 0.f, -15.f});
  NavMeshAgent* third = agent({4.f, 0.f, -15.f});
  // Goes through the scene because the second agent's pointer was not kept.
  for (NavMeshAgent* a : scenes().findObjectsOfType<NavMeshAgent>())
    a->setDestination(a->transform().position() + glm::vec3(0.f, 0.f, 30.f));
  seconds(0.5);
  EXPECT_EQ(nav().crowdSize(), 2);
  EXPECT_EQ(logs.count(LogLevel::Warning, "the crowd is full"), 1);
  // It started at z = -15, so it has covered more than 1 m in half a second.
  EXPECT_GT(third->transform().position().z, -14.f) << "the one left out walks on";

  scenes().destroy(&first->gameObject());
  frames(2);
  // Two again after one left, so the third has taken the free place, and without a second warning.
  EXPECT_EQ(nav().crowdSize(), 2);
  EXPECT_EQ(logs.count(LogLevel::Warning, "the crowd is full"), 1);
  EXPECT_TRUE(runUntil([&] { return !third->hasPath(); }, 30.0));
}

TEST_F(NavigationLifecycleTest, ADisabledAgentStandsOutsideTheCrowdUntilEnabled) {
  ground({20.f, 40.f});
  NavMeshAgent* a = agent({0.f, 0.f, -15.f});
  const glm::vec3 goal{0.f, 0.f, 15.f};
  a->setDestination(goal);
  seconds(1.0);
  a->setEnabled(false);
  const glm::vec3 left = a->transform().position();
  seconds(1.0);
  // Exact equality: a disabled agent must not move at all, not even by a rounding error.
  EXPECT_EQ(a->transform().position(), left);
  EXPECT_EQ(nav().crowdSize(), 0);

  a->setEnabled(true);
  // The destination is not set again, so arriving shows that it outlasted the disabled second.
  EXPECT_TRUE(runUntil([&] { return !a->hasPath(); }, 30.0));
  EXPECT_LE(flatDistance(a->transform().position(), goal), 0.15f);
}

TEST_F(NavigationLifecycleTest, ASceneLoadRebakesForTheNewScene) {
  scenes().registerScene("Near", [](SceneManager& s) {
    s.create("Ground")->addComponent<NavMeshSurface>()->size = {20.f, 20.f};
  });
  // Ground far from the first one: the old mesh would pull the agent back to it.
  scenes().registerScene("Far", [](SceneManager& s) {
    GameObject* g = s.create("Ground");
    g->transform().setPosition({100.f, 0.f, 0.f});
    g->addComponent<NavMeshSurface>()->size = {20.f, 20.f};
    GameObject* w = s.create("Walker");
    w->transform().setPosition({95.f, 0.f, -5.f});
    w->addComponent<NavMeshAgent>()->setDestination({105.f, 0.f, 5.f});
  });
  ASSERT_TRUE(scenes().loadSceneNow("Near"));
  NavMeshAgent* first = agent({0.f, 0.f, 0.f});
  first->setDestination({5.f, 0.f, 5.f});
  // Gives the first scene time to bake, so there is an old mesh for the load to replace.
  frames(10);
  Navigation* before = &nav();
  ASSERT_TRUE(before->hasMesh());

  ASSERT_TRUE(scenes().loadScene("Far"));
  frames(2);
  // The system outlives the scene; what changes is its mesh and its crowd.
  EXPECT_EQ(&nav(), before);
  auto* walker = scenes().findObjectOfType<NavMeshAgent>();
  ASSERT_NE(walker, nullptr);
  // The agent from the first scene would make it two. Its pointer is not used after the load.
  EXPECT_EQ(nav().crowdSize(), 1);
  EXPECT_TRUE(runUntil([&] { return !walker->hasPath(); }, 20.0));
  EXPECT_LE(flatDistance(walker->transform().position(), {105.f, 0.f, 5.f}), 0.15f);
}

}  // namespace
}  // namespace mb::test
