// Rigid bodies in the engine's fixed steps, contact callbacks and scene reloads.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace mb {
namespace {

using test::ContactLog;
using test::PhysicsTest;

// The tests place colliders, give some of them a body, run frames and compare transforms, sleep
// state and the calls recorded by ContactLog. Bodies move their objects while dynamic and follow
// them while kinematic; plain colliders can be moved by their transforms. Contact calls arrive
// while frames run, so logs are read or cleared between runs. A body must have come to rest before
// a test relies on it sleeping.
Rigidbody* body(Collider* c) { return c->gameObject().addComponent<Rigidbody>(); }

TEST_F(PhysicsTest, AThrownBoxLandsAndComesToRestOnTheGround) {
  BoxCollider* floor = ground();
  BoxCollider* crate = box("crate", {0.f, 3.f, 0.f}, {1.f, 0.6f, 1.f});
  auto* log = crate->gameObject().addComponent<ContactLog>();
  Rigidbody* rb = body(crate);
  rb->setMass(2.f);
  rb->addImpulse({4.f, 6.f, 2.f});  // 2 kg: (2, 3, 1) m/s
  // Read before any frame has run: the impulse changes the velocity at once.
  EXPECT_NEAR(rb->velocity().y, 3.f, 1e-4f);

  seconds(0.3);
  // After 0.3 s the height is about 3 + 0.9 - 0.44 = 3.46 m, close to the top of the arc.
  EXPECT_GT(crate->transform().position().y, 3.f) << "thrown upwards first";
  seconds(6.0);
  const glm::vec3 p = crate->transform().position();
  // The crate is 0.6 m high, so lying flat its center is at 0.3; standing on a side it would be at
  // 0.5.
  EXPECT_NEAR(p.y, 0.3f, 0.03f) << "lies on its largest face";
  EXPECT_GT(p.x, 1.f) << "carried along by the throw";
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  EXPECT_TRUE(rb->isSleeping());
  ASSERT_FALSE(log->collisions.empty());
  EXPECT_EQ(log->calls.front(), "collision-enter:ground");
  EXPECT_EQ(log->collisions.front().collider, floor);
  EXPECT_GT(log->collisions.front().normal.y, 0.7f) << "from the ground up towards the crate";
  EXPECT_LT(log->collisions.front().relativeVelocity.y, 0.f)
      << "the ground moves up relative to a falling crate";
  // Once asleep it stays where it is.
  const glm::vec3 rest = crate->transform().position();
  // Compared exactly, which holds because a sleeping body is no longer integrated.
  seconds(1.0);
  EXPECT_EQ(crate->transform().position(), rest);
}

TEST_F(PhysicsTest, GravityOnAndOff) {
  struct Case {
    bool gravity;
    float expectedY;  // after one second
  };
  // There is no ground, so nothing stops the fall: 10 - 4.905 = 5.095 m after one second. The
  // tolerance leaves room for stepwise integration, which differs slightly from the exact formula.
  for (const Case c : {Case{true, 10.f - 0.5f * 9.81f}, Case{false, 10.f}}) {
    SphereCollider* ball = sphere(c.gravity ? "falling" : "floating", {0.f, 10.f, 0.f}, 0.25f);
    Rigidbody* rb = body(ball);
    rb->setUseGravity(c.gravity);
    rb->setVelocity({1.f, 0.f, 0.f});
    seconds(1.0);
    EXPECT_NEAR(ball->transform().position().y, c.expectedY, 0.15f) << c.gravity;
    EXPECT_NEAR(ball->transform().position().x, 1.f, 0.05f) << c.gravity;
    // Both balls start at the same point, so the first has to be gone before the second is
    // created.
    scenes().destroy(&ball->gameObject());
    frames(1);
  }
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformUntilLetGo) {
  ground();
  BoxCollider* crate = box("crate", {0.f, 5.f, 0.f}, glm::vec3(1.f));
  Rigidbody* rb = body(crate);
  rb->setKinematic(true);
  seconds(1.0);
  EXPECT_EQ(crate->transform().position(), glm::vec3(0.f, 5.f, 0.f)) << "held in place";
  rb->addImpulse({0.f, 100.f, 0.f});  // no effect on a held body
  // Moving the transform carries the held body along. The position is compared exactly, so gravity
  // and the impulse must add nothing.
  crate->transform().setPosition({3.f, 4.f, 0.f});
  seconds(0.5);
  EXPECT_EQ(crate->transform().position(), glm::vec3(3.f, 4.f, 0.f));
  // The ray starts above both, so hitting the crate rather than the ground shows that the
  // collision shape moved too.
  EXPECT_EQ(physics().raycast({{3.f, 10.f, 0.f}, {0.f, -1.f, 0.f}})->collider, crate);

  rb->setKinematic(false);
  // The drop from 4 to 0.5 takes about 0.85 s, and the rest is for settling. An x still near 3
  // shows that the earlier impulse was not stored up.
  seconds(3.0);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(crate->transform().position().x, 3.f, 0.05f);

  // A body disabled leaves a static shape that no longer falls.
  crate->transform().setPosition({3.f, 4.f, 0.f});
  // The crate is in mid-air here, so a body still at work would pull it down within the second.
  rb->setEnabled(false);
  seconds(1.0);
  EXPECT_EQ(crate->transform().position(), glm::vec3(3.f, 4.f, 0.f));
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitOncePerPass) {
  SphereCollider* zone = sphere("zone", {0.f, 0.f, 0.f}, 1.f);
  zone->setTrigger(true);
  auto* zoneLog = zone->gameObject().addComponent<ContactLog>();
  SphereCollider* walker = sphere("walker", {-5.f, 0.f, 0.f}, 0.3f);
  auto* walkerLog = walker->gameObject().addComponent<ContactLog>();
  sphere("bystander", {0.f, 0.f, 5.f}, 0.3f);

  // The walker goes from x = -5 to 5. The spheres overlap while it is within 1 + 0.3 = 1.3 m of
  // the center, about 26 frames, and still one enter and one exit are expected. Steps of 0.1 m are
  // too short to jump over the zone. The bystander, 5 m off, stays out of the log.
  for (int i = 0; i < 100; ++i) {
    walker->transform().translate({0.1f, 0.f, 0.f});
    frames(1);
  }
  const std::vector<std::string> zoneSaw{"trigger-enter:walker", "trigger-exit:walker"};
  EXPECT_EQ(zoneLog->calls, zoneSaw);
  const std::vector<std::string> walkerSaw{"trigger-enter:zone", "trigger-exit:zone"};
  EXPECT_EQ(walkerLog->calls, walkerSaw);

  // A walker destroyed inside the zone sends nothing more, and nothing is called on it.
  walker->transform().setPosition({0.f, 0.f, 0.f});
  frames(3);
  // The third call is the enter of this second visit. It has to be there before the destroy, or
  // the check for a missing exit would prove nothing.
  ASSERT_EQ(zoneLog->calls.size(), 3u);
  scenes().destroy(&walker->gameObject());
  frames(10);
  EXPECT_EQ(zoneLog->calls.size(), 3u);
}

// Plain shapes make no pairs with each other; one that becomes a trigger, or gets a body, does
// from the next step on (and a body sleeping on the ground is still met by a shape walking in).
TEST_F(PhysicsTest, ShapesThatBecomeTriggersOrBodiesStartReportingContacts) {
  SphereCollider* post = sphere("post", {0.f, 0.f, 0.f}, 0.5f);
  auto* postLog = post->gameObject().addComponent<ContactLog>();
  SphereCollider* pole = sphere("pole", {0.4f, 0.f, 0.f}, 0.5f);
  frames(3);
  EXPECT_TRUE(postLog->calls.empty()) << "two plain shapes overlap silently";
  pole->setTrigger(true);
  frames(2);
  EXPECT_EQ(postLog->calls, std::vector<std::string>{"trigger-enter:pole"});
  pole->setTrigger(false);
  frames(2);
  // Turning the trigger off may itself be reported, so the log is emptied before the next part.
  postLog->calls.clear();

  // The slab's top cuts through the post and the pole. These are plain shapes again, so the post's
  // log must stay empty to the end.
  ground();
  BoxCollider* crate = box("crate", {5.f, 0.6f, 0.f}, glm::vec3(1.f));
  auto* crateLog = crate->gameObject().addComponent<ContactLog>();
  body(crate);
  seconds(4.0);
  ASSERT_TRUE(crate->attachedRigidbody()->isSleeping());
  // Drops the contact with the ground, so the first entry afterwards can be checked for the
  // pusher.
  crateLog->calls.clear();
  // Its underside is at 0.5 - 0.4 = 0.1 m, clear of the ground.
  BoxCollider* pusher = box("pusher", {8.f, 0.5f, 0.f}, glm::vec3(0.8f));
  body(pusher)->setKinematic(true);
  // The pusher travels 3 m, from x = 8 to 5. Its front face meets the crate's side at 5.5 after
  // 2.1 m, around frame 42.
  for (int i = 0; i < 60; ++i) {
    pusher->transform().translate({-0.05f, 0.f, 0.f});
    frames(1);
  }
  ASSERT_FALSE(crateLog->calls.empty()) << "the sleeping crate is met by the kinematic pusher";
  EXPECT_EQ(crateLog->calls.front(), "collision-enter:pusher");
  EXPECT_TRUE(postLog->calls.empty());
}

TEST_F(PhysicsTest, AListenerThatDisablesAColliderStopsItsContacts) {
  SphereCollider* zone = sphere("zone", {0.f, 0.f, 0.f}, 1.f);
  zone->setTrigger(true);
  SphereCollider* a = sphere("a", {0.f, 0.f, 0.f}, 0.2f);
  // 0.5 m from a, more than the 0.4 m of both radii, so the two touch the zone but not each other.
  SphereCollider* b = sphere("b", {0.5f, 0.f, 0.f}, 0.2f);
  // Changes the set of contacts from inside a contact call, the case in which a loop over that set
  // could skip or repeat an entry.
  struct Disabler : Component, CollisionListener {
    std::vector<Collider*> seen;
    void OnTriggerEnter(Collider& other) override {
      seen.push_back(&other);
      other.setEnabled(false);
    }
  };
  auto* d = zone->gameObject().addComponent<Disabler>();
  frames(3);
  // Both were reported once: disabling one neither hid the other nor led to a repeated enter.
  EXPECT_EQ(d->seen.size(), 2u);
  EXPECT_FALSE(a->inWorld());
  EXPECT_FALSE(b->inWorld());
}

TEST_F(PhysicsTest, SceneReloadsLeaveNoBulletObjectsBehind) {
  scenes().registerScene("arena", [](SceneManager& s) {
    GameObject* g = s.create("ground");
    g->transform().setPosition({0.f, -0.5f, 0.f});
    g->addComponent<BoxCollider>()->setSize({50.f, 1.f, 50.f});
    for (int i = 0; i < 10; ++i) {
      GameObject* go = s.create("crate");
      go->transform().setPosition({i * 1.5f, 2.f, 0.f});
      go->addComponent<BoxCollider>();
      go->addComponent<Rigidbody>();
      go->addComponent<ContactLog>();
    }
    GameObject* zone = s.create("zone");
    zone->addComponent<SphereCollider>()->setTrigger(true);
    zone->addComponent<ContactLog>();
  });
  ASSERT_TRUE(scenes().loadSceneNow("arena"));
  seconds(1.0);
  const int count = physics().colliderCount();
  // One ground, ten crates and one zone.
  EXPECT_EQ(count, 12);
  for (int i = 0; i < 3; ++i) {
    scenes().reloadScene();
    seconds(1.0);
    EXPECT_EQ(physics().colliderCount(), count);
  }
  // The first crate has fallen to the ground around this point. The query reaches down to y = 0.4,
  // so it misses the ground's top at 0, and a crate left over from an earlier load would make the
  // count three.
  EXPECT_EQ(physics().overlapSphere({0.f, 0.5f, 0.f}, 0.1f).size(), 2u) << "a crate and the zone";
}

}  // namespace
}  // namespace mb
