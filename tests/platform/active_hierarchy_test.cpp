// The active-in-hierarchy state each object keeps must follow every change of activation
// and parenting, down the whole subtree, and the components' passes must follow it too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

using test::EngineTest;

// The state worked out the long way, from activeSelf up the parent chain.
bool activeByWalk(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

class Counter : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// root > a > b > c, and a separate tree other > d.
class ActiveHierarchyTest : public EngineTest {
 public:  // the table's changes reach the objects through the fixture
  void SetUp() override {
    root = scenes().create("root");
    a = scenes().create("a", &root->transform());
    b = scenes().create("b", &a->transform());
    c = scenes().create("c", &b->transform());
    other = scenes().create("other");
    d = scenes().create("d", &other->transform());
    counter = c->addComponent<Counter>();
  }
  void TearDown() override {
    for (GameObject* go : scenes().rootObjects()) scenes().destroy(go);
    frames(1);
  }
  std::vector<GameObject*> all() const { return {root, a, b, c, other, d}; }
  GameObject* create(const char* name, GameObject* parent) {
    return scenes().create(name, &parent->transform());
  }

  GameObject *root = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *other = nullptr, *d = nullptr;
  Counter* counter = nullptr;
};

TEST_F(ActiveHierarchyTest, KeptStateMatchesTheParentChainAfterEveryChange) {
  struct Case {
    const char* what;
    std::function<void(ActiveHierarchyTest&)> change;
    std::vector<bool> expected;  // root, a, b, c, other, d
  };
  // Each case starts from the fresh trees.
  const std::vector<Case> cases = {
      {"deactivating a parent",
       [](auto& t) { t.a->setActive(false); },
       {true, false, false, false, true, true}},
      {"deactivating then reactivating a parent",
       [](auto& t) {
         t.a->setActive(false);
         t.a->setActive(true);
       },
       {true, true, true, true, true, true}},
      {"activating a child of an inactive parent",
       [](auto& t) {
         t.a->setActive(false);
         t.c->setActive(false);
         t.c->setActive(true);
       },
       {true, false, false, false, true, true}},
      {"reactivating a parent over a child switched off itself",
       [](auto& t) {
         t.b->setActive(false);
         t.a->setActive(false);
         t.a->setActive(true);
       },
       {true, true, false, false, true, true}},
      {"re-parenting under an inactive parent",
       [](auto& t) {
         t.other->setActive(false);
         t.b->transform().setParent(&t.d->transform());
       },
       {true, true, false, false, false, false}},
      {"re-parenting out from under an inactive parent",
       [](auto& t) {
         t.a->setActive(false);
         t.b->transform().setParent(&t.d->transform(), false);
       },
       {true, false, true, true, true, true}},
      {"detaching to the root from an inactive parent",
       [](auto& t) {
         t.root->setActive(false);
         t.b->transform().setParent(nullptr);
       },
       {false, false, true, true, true, true}},
      {"a parent refused (its own child) changes nothing",
       [](auto& t) {
         t.c->setActive(false);
         t.a->transform().setParent(&t.c->transform());
       },
       {true, true, true, false, true, true}},
      {"created under an inactive parent",
       [](auto& t) {
         t.other->setActive(false);
         GameObject* e = t.create("e", t.d);
         EXPECT_FALSE(e->activeInHierarchy());
         e->transform().setParent(&t.c->transform());
         EXPECT_TRUE(e->activeInHierarchy());
       },
       {true, true, true, true, false, false}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    k.change(*this);
    const std::vector<GameObject*> objects = all();
    for (size_t i = 0; i < objects.size(); ++i) {
      SCOPED_TRACE(objects[i]->name());
      EXPECT_EQ(objects[i]->activeInHierarchy(), k.expected[i]);
      EXPECT_EQ(objects[i]->activeInHierarchy(), activeByWalk(*objects[i]));
    }
    // The passes follow the kept state: Update runs exactly when c is active in the hierarchy.
    frames(2);
    EXPECT_EQ(counter->updates > 0, c->activeInHierarchy());
    EXPECT_EQ(counter->isActiveAndEnabled(), c->activeInHierarchy());
  }
}

TEST_F(ActiveHierarchyTest, DestroyingAnInactiveParentLeavesTheRestRight) {
  a->setActive(false);
  // c moves to the other tree before its old parent goes; the old one is gone with its children.
  c->transform().setParent(&d->transform());
  EXPECT_TRUE(c->activeInHierarchy());
  scenes().destroy(a);
  frames(1);
  EXPECT_EQ(scenes().find("a"), nullptr);
  EXPECT_EQ(scenes().find("b"), nullptr);
  EXPECT_EQ(scenes().find("c"), c);
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(root->transform().childCount(), 0);
  // Switching the surviving tree still reaches c.
  other->setActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(scenes().find("c"), nullptr);
  other->setActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  frames(1);
  EXPECT_GT(counter->updates, 0);
}

TEST_F(ActiveHierarchyTest, AHandlerThatMovesObjectsDuringActivationSeesTheKeptState) {
  // OnDisable of b's component moves d's tree under c while a is being switched off.
  class Mover : public Component {
   public:
    std::function<void()> onDisable;

   protected:
    void OnDisable() override {
      if (onDisable) onDisable();
    }
  };
  Mover* mover = b->addComponent<Mover>();
  bool seenInactive = false;
  mover->onDisable = [&] {
    seenInactive = !c->activeInHierarchy();
    other->transform().setParent(&c->transform());
  };
  a->setActive(false);
  EXPECT_TRUE(seenInactive);
  for (GameObject* go : all()) {
    SCOPED_TRACE(go->name());
    EXPECT_EQ(go->activeInHierarchy(), activeByWalk(*go));
  }
  EXPECT_FALSE(d->activeInHierarchy());
  a->setActive(true);
  EXPECT_TRUE(d->activeInHierarchy());
  mover->onDisable = nullptr;  // the tear-down disables it again
}

}  // namespace
}  // namespace mb
