// Transforms keep their world matrices between changes: whatever changes up the chain, what
// they give is the product worked out afresh, to the bit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

using test::EngineTest;

// The chain's product as the transforms define it: the object's own matrix first, then each
// parent's on the left.
glm::mat4 fresh(const Transform& t) {
  glm::mat4 m = t.localMatrix();
  for (const Transform* p = t.parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

class TransformCache : public EngineTest {};

TEST_F(TransformCache, WorldMatricesFollowEveryChangeUpTheChain) {
  Transform& a = scenes().create("a")->transform();
  Transform& b = scenes().create("b", &a)->transform();
  Transform& c = scenes().create("c", &b)->transform();
  Transform& d = scenes().create("d")->transform();
  a.setLocalPosition({1, 2, 3});
  b.setLocalEulerAngles({10, 20, 30});
  c.setLocalScale({2, 1, 0.5f});
  d.setLocalPosition({-4, 0, 1});

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes{
      {"grandparent moved",
       [&] {
         a.setLocalPosition({0.5f, -2, 7});
       }},
      {"grandparent turned",
       [&] {
         a.setLocalRotation(quatFromEuler({0, 45, 0}));
       }},
      {"parent scaled",
       [&] {
         b.setLocalScale({3, 3, 3});
       }},
      {"parent re-parented", [&] { b.setParent(&d, false); }},
      {"new grandparent moved",
       [&] {
         d.translate({1, 1, 1});
       }},
      {"own world position set",
       [&] {
         c.setPosition({5, 5, 5});
       }},
      {"own world rotation set",
       [&] {
         c.setRotation(quatFromEuler({5, 0, 90}));
       }},
      {"parent rotated in place",
       [&] {
         b.rotate({0, 15, 0});
       }},
      {"parent looks at a point",
       [&] {
         b.lookAt({10, 0, -3});
       }},
      {"parent detached", [&] { b.setParent(nullptr, true); }},
      {"parent euler angles set",
       [&] {
         b.setEulerAngles({0, 0, 45});
       }},
  };
  for (const Change& ch : changes) {
    // Read before, so that there is something kept to go stale.
    (void)c.localToWorldMatrix();
    (void)c.worldToLocalMatrix();
    (void)b.localToWorldMatrix();
    ch.apply();
    for (const Transform* t : {&a, &b, &c, &d}) {
      const glm::mat4 want = fresh(*t);
      EXPECT_EQ(t->localToWorldMatrix(), want) << ch.what << ": " << t->gameObject().name();
      EXPECT_EQ(t->worldToLocalMatrix(), glm::inverse(want)) << ch.what << ": " << t->gameObject().name();
      EXPECT_EQ(t->localToWorldMatrix(), want) << ch.what << ", read again";
    }
    EXPECT_EQ(c.position(), c.parent() ? glm::vec3(fresh(*c.parent()) * glm::vec4(c.localPosition(), 1.f))
                                       : c.localPosition())
        << ch.what;
  }
}

}  // namespace
}  // namespace mb
