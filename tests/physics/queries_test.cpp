// Ray casts, sphere overlaps and sphere casts against real Bullet worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "physics_fixture.h"
#include "platform/render.h"

namespace mb {
namespace {

using test::PhysicsTest;

// Colliders are placed by hand, so the expected hits can be worked out from radii and distances,
// and overlap results are compared as sets of names, which ignores order and would hide a
// duplicate. Queries read the current transforms and enabled states without waiting for a frame,
// which several tests rely on by changing an object and asking at once. Casts report distance
// along the ray, and a sphere cast lists its hits from near to far. Malformed queries find nothing
// and log a warning.
std::set<std::string> names(const std::vector<Collider*>& cs) {
  std::set<std::string> out;
  for (Collider* c : cs) out.insert(c->name());
  return out;
}

TEST_F(PhysicsTest, RayFromACameraPixelHitsTheBoxUnderIt) {
  ground();
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 3; ++i)
    boxes.push_back(box("box" + std::to_string(i), {-3.f + 3.f * i, 0.5f, 0.f}, glm::vec3(1.f)));
  GameObject* camGo = object("camera", {0.f, 12.f, -10.f});
  camGo->transform().lookAt({0.f, 0.f, 0.f});
  auto* cam = camGo->addComponent<Camera>();
  frames(1);

  const glm::ivec2 screen = engine.screen().size();
  for (BoxCollider* target : boxes) {
    // Projecting the box's center and casting back through that pixel gives a ray aimed at the
    // center, so it must meet this box.
    const glm::vec3 pixel = cam->worldToScreenPoint(target->transform().position());
    ASSERT_GT(pixel.x, 0.f);
    ASSERT_LT(pixel.x, static_cast<float>(screen.x));
    auto hit = physics().raycast(cam->screenPointToRay({pixel.x, pixel.y}));
    ASSERT_TRUE(hit) << target->name();
    EXPECT_EQ(hit->collider, target);
    // From height 12 and z = -10 towards a center at height 0.5, the ray is at z = -0.43 when it
    // passes y = 1, just inside the front edge at -0.5.
    EXPECT_NEAR(hit->point.y, 1.f, 0.02f) << "the top face is met first";
    EXPECT_NEAR(hit->normal.y, 1.f, 0.02f);
    // Distance counts from the camera's position, not from some plane in front of it.
    EXPECT_NEAR(hit->distance, glm::length(hit->point - camGo->transform().position()), 1e-3f);
  }
  // The top corner of the screen looks past the boxes onto the far ground.
  auto farHit = physics().raycast(cam->screenPointToRay({1.f, 1.f}));
  ASSERT_TRUE(farHit);
  EXPECT_EQ(farHit->collider->name(), "ground");
  EXPECT_GT(farHit->distance, 25.f);
  // The ground is reached beside the boxes; a short ray stops before it.
  const Ray between = cam->screenPointToRay({screen.x * 0.5f, screen.y * 0.9f});
  auto groundHit = physics().raycast(between);
  ASSERT_TRUE(groundHit);
  EXPECT_EQ(groundHit->collider->name(), "ground");
  // Half the measured distance ends in mid-air, so the length limit alone turns the hit into a
  // miss.
  EXPECT_FALSE(physics().raycast(between, groundHit->distance * 0.5f));
}

TEST_F(PhysicsTest, OverlapsHonourLayersTriggersAndDisabledColliders) {
  sphere("a", {0.f, 0.f, 0.f}, 0.5f, 0);
  sphere("b", {1.f, 0.f, 0.f}, 0.5f, 3);
  BoxCollider* disabled = box("disabled", {0.f, 0.f, 1.f}, glm::vec3(1.f), 5);
  // It stays within reach of the query at the origin, so its state and not its place keeps it out
  // of the results. The same goes for the inactive sphere below.
  disabled->setEnabled(false);
  sphere("inactive", {-1.f, 0.f, 0.f}, 0.5f, 3)->gameObject().setActive(false);
  sphere("trigger", {0.f, 1.f, 0.f}, 0.5f, 0)->setTrigger(true);
  sphere("far", {10.f, 0.f, 0.f}, 0.5f, 0);
  auto* pillar = object("pillar", {5.f, 0.f, 5.f}, 6)->addComponent<CapsuleCollider>();
  pillar->setHeight(4.f);  // caps centred at y = ±1.5
  // After the turn the bar covers z from -6 to -2, out of reach of the 1 m queries at the origin.
  box("rotated", {0.f, 0.f, -4.f}, {4.f, 0.2f, 0.2f}, 7)->transform().setEulerAngles({0.f, 90.f, 0.f});

  struct Case {
    const char* what;
    glm::vec3 center;
    float radius;
    uint32_t mask;
    bool triggers;
    std::set<std::string> expected;
  };
  // The near misses are tight. The sphere b ends at x = 1.5, 0.5 from the query at 2 with radius
  // 0.45. Beside the capsule's cap, the point is sqrt(0.4² + 0.4² + 0.4²) = 0.69 from the cap's
  // center, so 0.19 from its surface against a radius of 0.1. A test against the capsule's
  // bounding box would wrongly find it. Without its rotation the bar would reach x = 2 and be
  // found by the query beside it.
  const Case cases[] = {
      {"every layer", {0, 0, 0}, 1.f, LayerMask::all(), true, {"a", "b", "trigger"}},
      {"layer 3 only", {0, 0, 0}, 1.f, LayerMask::of(3), true, {"b"}},
      {"two layers", {0, 0, 0}, 1.f, LayerMask::of(0) | LayerMask::of(5), true, {"a", "trigger"}},
      {"no layer", {0, 0, 0}, 1.f, LayerMask::none(), true, {}},
      {"without triggers", {0, 0, 0}, 1.f, LayerMask::all(), false, {"a", "b"}},
      {"gap between shapes", {0.5f, 0.f, 0.f}, 0.01f, LayerMask::all(), true, {"a", "b"}},
      {"just short of a sphere", {2.f, 0.f, 0.f}, 0.45f, LayerMask::all(), true, {}},
      // The rotated bar runs along z: its end is 2 m from its center, its side 0.1 m.
      {"end of a rotated bar", {0.f, 0.f, -5.9f}, 0.2f, LayerMask::of(7), true, {"rotated"}},
      {"beside a rotated bar", {1.f, 0.f, -4.f}, 0.5f, LayerMask::of(7), true, {}},
      {"top of a capsule", {5.f, 1.9f, 5.f}, 0.1f, LayerMask::of(6), true, {"pillar"}},
      {"above a capsule", {5.f, 2.3f, 5.f}, 0.2f, LayerMask::of(6), true, {}},
      {"beside a capsule's cap", {5.4f, 1.9f, 5.4f}, 0.1f, LayerMask::of(6), true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names(physics().overlapSphere(c.center, c.radius, c.mask, c.triggers)), c.expected) << c.what;

  // No frame runs between the change and the query, so enabling has to take effect at once.
  disabled->setEnabled(true);
  EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 1.f, LayerMask::of(5))),
            std::set<std::string>{"disabled"});
  // The collider itself stays enabled here; its inactive object is enough to take it out.
  disabled->gameObject().setActive(false);
  EXPECT_TRUE(physics().overlapSphere({0, 0, 0}, 1.f, LayerMask::of(5)).empty());
}

TEST_F(PhysicsTest, BadQueriesAreLoggedAndFindNothing) {
  sphere("a", {0.f, 0.f, 0.f}, 0.5f);
  // Layers run from 0 to 31, one bit each in a 32-bit mask, so 32 is the first number with no bit.
  EXPECT_EQ(LayerMask::of(32), LayerMask::none());
  EXPECT_TRUE(logs.contains("Layer 32"));
  EXPECT_TRUE(physics().overlapSphere({0, 0, 0}, -1.f).empty());
  Ray noDirection;
  noDirection.origin = {0.f, 0.f, -5.f};
  noDirection.direction = glm::vec3(0.f);
  EXPECT_FALSE(physics().raycast(noDirection));
  // One for the negative radius and one for the zero direction; the layer message is checked by
  // its own text above.
  EXPECT_EQ(logs.count(LogLevel::Warning, "Physics:"), 2);
}

TEST_F(PhysicsTest, SphereCastReturnsEveryHitOfARow) {
  for (int i = 0; i < 5; ++i) sphere("s" + std::to_string(i), {0.f, 0.f, 2.f + 2.f * i}, 0.5f);
  sphere("beside", {3.f, 0.f, 6.f}, 0.5f);
  // Lies right in the path, between the second and third sphere of the row, so the mask alone
  // keeps it out.
  sphere("other layer", {0.f, 0.f, 5.f}, 0.3f, 4);
  Ray ray;
  // The 0.2 m offset makes the hits slightly off-center, which tells a true sphere contact from a
  // plain subtraction of radii.
  ray.origin = {0.2f, 0.f, 0.f};
  ray.direction = {0.f, 0.f, 1.f};
  auto hits = physics().sphereCastAll(ray, 0.4f, Physics::kInfinity, ~LayerMask::of(4));
  ASSERT_EQ(hits.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(hits[i].collider->name(), "s" + std::to_string(i));
    // The swept sphere touches the row's sphere when their centers are 0.9 m apart.
    const float expected = 2.f + 2.f * i - std::sqrt(0.9f * 0.9f - 0.2f * 0.2f);
    // For the first sphere 2 - sqrt(0.81 - 0.04) = 1.12, then 2 m more for each one after it.
    EXPECT_NEAR(hits[i].distance, expected, 0.02f) << i;
    // Normals point back towards the start of the cast.
    EXPECT_LT(hits[i].normal.z, -0.5f);
  }
  // The contacts are at 1.12, 3.12 and 5.12, so a length of 5 ends just before the third.
  EXPECT_EQ(physics().sphereCastAll(ray, 0.4f, 5.f, ~LayerMask::of(4)).size(), 2u) << "limited length";

  // Starting inside the first sphere counts it at distance 0.
  ray.origin = {0.f, 0.f, 2.f};
  // Now on the row's axis: s1 is met at 2 - 0.9 = 1.1 and s2 at 4 - 0.9 = 3.1, while s3 at 5.1 is
  // past the limit of 4.5.
  hits = physics().sphereCastAll(ray, 0.4f, 4.5f, ~LayerMask::of(4));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->name(), "s0");
  EXPECT_EQ(hits[0].distance, 0.f);
  EXPECT_NEAR(hits[1].distance, 1.1f, 0.02f);
  EXPECT_NEAR(hits[2].distance, 3.1f, 0.02f);
}

TEST_F(PhysicsTest, QueriesSeeObjectsMovedThisFrame) {
  SphereCollider* s = sphere("mover", {0.f, 0.f, 0.f}, 0.5f);
  GameObject* parent = object("parent", {0.f, 0.f, 0.f});
  BoxCollider* child = scenes().create("child", &parent->transform())->addComponent<BoxCollider>();
  frames(1);
  ASSERT_EQ(physics().overlapSphere({0, 0, 0}, 0.1f).size(), 2u);

  s->transform().setPosition({5.f, 0.f, 0.f});
  parent->transform().setPosition({0.f, 0.f, 8.f});  // the child goes with its parent
  // Asked without a frame in between, so the query has to pick up both moves itself, including the
  // child's, whose own transform was not touched.
  EXPECT_TRUE(physics().overlapSphere({0, 0, 0}, 0.1f).empty());
  EXPECT_EQ(names(physics().overlapSphere({5, 0, 0}, 0.1f)), std::set<std::string>{"mover"});
  EXPECT_EQ(names(physics().overlapSphere({0, 0, 8}, 0.1f)), std::set<std::string>{"child"});

  // Scale changes the shape: a sphere scaled by 4 reaches 2 m.
  s->transform().setLocalScale(glm::vec3(4.f));
  // A radius of 0 tests a single point. At 1.9 m it is inside the scaled sphere of 0.5 * 4 = 2 m
  // and far outside the unscaled one.
  EXPECT_EQ(names(physics().overlapSphere({5.f, 1.9f, 0.f}, 0.f)), std::set<std::string>{"mover"});
  // A collider's center is in its object's space.
  child->setCenter({0.f, 0.f, 1.f});
  parent->transform().setEulerAngles({0.f, 90.f, 0.f});  // local +z now points along world +x
  // The parent is at (0, 0, 8) and the turned offset adds 1 along x, so the shape is centered on
  // (1, 0, 8), straight below the ray.
  auto hit = physics().raycast({{1.f, 10.f, 8.f}, {0.f, -1.f, 0.f}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, child);
}

TEST_F(PhysicsTest, AColliderDestroyedMidFrameIsNoLongerHit) {
  SphereCollider* doomed = sphere("doomed", {0.f, 0.f, 5.f}, 0.5f);
  sphere("behind", {0.f, 0.f, 10.f}, 0.5f);
  frames(1);
  const Ray ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
  // Both spheres are on the ray, so the nearer one hides the other until it is destroyed.
  ASSERT_EQ(physics().raycast(ray)->collider, doomed);
  const int before = physics().colliderCount();

  scenes().destroy(&doomed->gameObject());
  // Still the same frame: a destroyed object must drop out of queries at once.
  EXPECT_EQ(physics().raycast(ray)->collider->name(), "behind");
  EXPECT_EQ(names(physics().overlapSphere({0, 0, 5}, 1.f)), std::set<std::string>{});
  frames(1);
  // The count is compared after a frame has run, and it must fall by exactly the one collider.
  EXPECT_EQ(physics().colliderCount(), before - 1);
  EXPECT_EQ(physics().raycast(ray)->collider->name(), "behind");
}

}  // namespace
}  // namespace mb
