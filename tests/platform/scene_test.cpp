/*
 * Runs an engine frame by frame and compares the lifecycle calls it makes with literal logs, then
 * tests what rests on them: destruction, activation, lookup, transforms, prefabs, scene loads and
 * teardown. A Recorder appends a line per call to a shared vector, and take() empties that vector,
 * so an expectation covers just the calls since the last take. Hooks on the Recorder change the
 * scene from inside a call. Destruction and ordinary loads wait for the end of a frame, so tests
 * run one before looking for the effect.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace mb {
namespace {

using test::EngineTest;

// Writes "<name>.<event>@<frame>" for every lifecycle call.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* out, std::string tag) : out_(out), tag_(std::move(tag)) {}
  // Hooks run after their call has been logged, so whatever they cause shows up behind that call's
  // line.
  std::function<void()> onAwake, onUpdate, onDestroy;

 protected:
  void Awake() override { log("Awake"); if (onAwake) onAwake(); }
  void OnEnable() override { log("OnEnable"); }
  void Start() override { log("Start"); }
  void FixedUpdate() override { log("FixedUpdate"); }
  void Update() override { log("Update"); if (onUpdate) onUpdate(); }
  void LateUpdate() override { log("LateUpdate"); }
  void OnDisable() override { log("OnDisable"); }
  void OnDestroy() override { log("OnDestroy"); if (onDestroy) onDestroy(); }

 private:
  // The number is the frame count when the call is made, still 0 before the first frame:
  // "a.Awake@0", then "a.Start@1".
  void log(const char* what) {
    out_->push_back(tag_ + "." + what + "@" + std::to_string(engine().time().frameCount()));
  }
  std::vector<std::string>* out_;
  std::string tag_;
};

class Marker : public Component {};

class SceneTest : public EngineTest {
 protected:
  std::vector<std::string> events;
  // On an active object, Awake and OnEnable have run by the time this returns, so an onAwake set
  // on the result would come too late; onUpdate and onDestroy can still be set.
  Recorder* record(GameObject* go, const std::string& tag) {
    return go->addComponent<Recorder>(&events, tag);
  }
  std::vector<std::string> take() { return std::exchange(events, {}); }
  // The engine outlives `events`: what is left goes while the record can still be written.
  void TearDown() override {
    // Roots are enough, since children go with their parent; `true` brings in the inactive ones
    // too.
    for (Transform* t : engine.scenes().findObjectsOfType<Transform>(true))
      if (!t->parent()) engine.scenes().destroy(&t->gameObject());
    // The destroys above are only requests; this frame carries them out, and the last OnDisable
    // and OnDestroy lines are written here.
    engine.frame(1.f / 60.f);
  }
};

TEST_F(SceneTest, StartRunsTheFrameAfterCreationBeforeTheFirstUpdate) {
  GameObject* go = scenes().create("a");
  record(go, "a");
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Awake@0", "a.OnEnable@0"}));

  engine.frame(0.02f);  // exactly one fixed step
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Start@1", "a.FixedUpdate@1", "a.Update@1",
                                              "a.LateUpdate@1"}));

  // Created during frame 2's update: no Start or Update until frame 3.
  Recorder* a = go->getComponent<Recorder>();
  // The hook runs in each later update as well; the frame check keeps it from creating another "b"
  // in frame 3.
  a->onUpdate = [&] {
    if (engine.time().frameCount() == 2) record(scenes().create("b"), "b");
  };
  // A frame this short does not complete another fixed step, so no FixedUpdate is expected.
  engine.frame(0.001f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Update@2", "b.Awake@2", "b.OnEnable@2", "a.LateUpdate@2"}));
  engine.frame(0.001f);
  // b's Start comes ahead of a's Update although a is older: the waiting starts are worked off
  // before the update pass begins.
  EXPECT_EQ(take(), (std::vector<std::string>{"b.Start@3", "a.Update@3", "b.Update@3",
                                              "a.LateUpdate@3", "b.LateUpdate@3"}));
}

TEST_F(SceneTest, StartsComeBeforeAnyUpdateOfTheSameFrame) {
  record(scenes().create("a"), "a");
  record(scenes().create("b"), "b");
  take();
  engine.frame(0.001f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Start@1", "b.Start@1", "a.Update@1", "b.Update@1",
                                              "a.LateUpdate@1", "b.LateUpdate@1"}));
}

TEST_F(SceneTest, DestroyHappensAtTheEndOfTheFrame) {
  GameObject* go = scenes().create("a");
  Recorder* rec = record(go, "a");
  frames(1);
  take();
  // A Ref turns false once its object is gone, which the raw pointer `go` could not tell.
  Ref<GameObject> ref(go);
  rec->onUpdate = [&] {
    scenes().destroy(go);
    // Still there for the rest of this frame.
    EXPECT_TRUE(ref);
    events.push_back("destroy asked");
  };
  engine.frame(0.001f);
  // There is no a.LateUpdate@2: an object waiting to be destroyed still exists, but it takes no
  // further frame calls apart from OnDisable and OnDestroy.
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Update@2", "destroy asked", "a.OnDisable@2",
                                              "a.OnDestroy@2"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(scenes().objectCount(), 0u);
}

TEST_F(SceneTest, DestroyingAParentTakesItsChildrenAndDelayedDestroyWaitsOnGameTime) {
  GameObject* parent = scenes().create("parent");
  GameObject* child = scenes().create("child", &parent->transform());
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Recorder> childRec(record(child, "child"));

  // The delay counts game time. At half speed, 0.5 s of it takes 1.0 s of real time, which falls
  // between the two waits below (0.9 s, then 1.1 s in total).
  scenes().destroy(parent, 0.5f);
  engine.time().setTimeScale(0.5f);
  seconds(0.9);  // 0.45 s of game time
  EXPECT_TRUE(parentRef);
  seconds(0.2);  // 0.55 s
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childRec);
  // rfind with position 0 tests for a prefix. The frame number is left out because it depends on
  // how many frames the waits ran.
  EXPECT_EQ(events.back().rfind("child.OnDestroy", 0), 0u);
}

TEST_F(SceneTest, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = scenes().create("a");
  Ref<Recorder> rec(record(go, "a"));
  go->addComponent<Marker>();
  // Given a component, destroy takes that one alone and leaves its object and the Marker in place.
  scenes().destroy(rec.get());
  EXPECT_EQ(go->getComponent<Recorder>(), nullptr) << "pending destruction already hides it";
  frames(1);
  EXPECT_FALSE(rec);
  EXPECT_NE(go->getComponent<Marker>(), nullptr);
  // The Transform cannot go on its own.
  scenes().destroy(&go->transform());
  frames(1);
  // The request is refused with one error, and the object keeps its Transform.
  EXPECT_EQ(logs.count(LogLevel::Error, "Cannot destroy the Transform"), 1);
  EXPECT_EQ(&go->transform().gameObject(), go);
}

TEST_F(SceneTest, ActivationDrivesEnableDisableAndWakesLateObjects) {
  GameObject* parent = scenes().create("parent");
  parent->setActive(false);
  GameObject* child = scenes().create("child", &parent->transform());
  record(child, "child");
  EXPECT_TRUE(take().empty()) << "an object created inactive sleeps until activated";
  // The plain search skips components on inactive objects; passing true includes them.
  EXPECT_EQ(scenes().findObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(scenes().findObjectOfType<Recorder>(true), nullptr);

  parent->setActive(true);
  // Waking the parent makes the calls that creation held back, before setActive returns and
  // without a frame in between.
  EXPECT_EQ(take(), (std::vector<std::string>{"child.Awake@0", "child.OnEnable@0"}));
  frames(1);
  take();
  parent->setActive(false);
  child->setActive(false);  // already inactive in the hierarchy: nothing more
  EXPECT_EQ(take(), (std::vector<std::string>{"child.OnDisable@1"}));
  frames(1);
  EXPECT_TRUE(take().empty()) << "inactive objects get no updates";
  parent->setActive(true);
  EXPECT_TRUE(take().empty()) << "the child itself is still switched off";
  child->setActive(true);
  // OnEnable comes again but Awake does not: it has already run once for this component.
  EXPECT_EQ(take(), (std::vector<std::string>{"child.OnEnable@2"}));

  // Disabling the component alone gives the same OnDisable and the same silence as deactivating
  // its object.
  child->getComponent<Recorder>()->setEnabled(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"child.OnDisable@2"}));
  frames(1);
  EXPECT_TRUE(take().empty());
}

TEST_F(SceneTest, BuildScopeWakesOnlyWhenTheWholeTreeExists) {
  struct NeedsSibling : Component {
    bool sawMarker = false;
    // Looks for the Marker that is added after this component. Without the scope, Awake would run
    // inside addComponent, before "part" exists, and sawMarker would stay false.
    void Awake() override { sawMarker = gameObject().getComponentInChildren<Marker>() != nullptr; }
  };
  NeedsSibling* n = nullptr;
  {
    // Awakes are held back while this scope lives, so the inner block has to end before the flag
    // is read.
    SceneManager::BuildScope scope(scenes());
    GameObject* go = scenes().create("root");
    n = go->addComponent<NeedsSibling>();
    scenes().create("part", &go->transform())->addComponent<Marker>();
  }
  EXPECT_TRUE(n->sawMarker);
}

TEST_F(SceneTest, RefsEmptyAfterASceneReloadButPersistentObjectsSurvive) {
  int builds = 0;
  // The builder is kept and run again on each load, so `builds` counts the loads that really took
  // place.
  scenes().registerScene("Game", [&](SceneManager& s) {
    ++builds;
    GameObject* go = s.create("Manager");
    go->addComponent<Marker>();
    // This Marker is still found by type, so each build adds two to the count.
    s.createHidden()->addComponent<Marker>();
  });
  // Builds the scene before returning, so the objects can be looked up on the next line without a
  // frame.
  ASSERT_TRUE(scenes().loadSceneNow("Game"));
  Ref<Marker> manager(scenes().find("Manager")->getComponent<Marker>());
  GameObject* keeper = scenes().create("Keeper");
  GameObject* keeperChild = scenes().create("KeeperChild", &keeper->transform());
  // The child is passed, but the mark reaches its root, so keeper and child both live through the
  // reload.
  scenes().dontDestroyOnLoad(*keeperChild);  // marks the root
  Ref<GameObject> keeperRef(keeper);
  EXPECT_EQ(scenes().findObjectsOfType<Marker>().size(), 2u);

  ASSERT_TRUE(scenes().reloadScene());
  EXPECT_TRUE(manager) << "the load happens at the end of the frame";
  frames(1);
  EXPECT_EQ(builds, 2);
  // The new scene has its own "Manager", yet the old Ref does not move over to it: it follows the
  // object, not the name.
  EXPECT_FALSE(manager);
  EXPECT_TRUE(keeperRef);
  EXPECT_NE(keeper->transform().find("KeeperChild"), nullptr);
  EXPECT_EQ(scenes().findObjectsOfType<Marker>().size(), 2u) << "the new scene's two markers";
  EXPECT_EQ(scenes().activeScene(), "Game");
  // One for the first load and one for the reload; the generation grows even though the scene's
  // name stays the same.
  EXPECT_EQ(scenes().sceneGeneration(), 2);

  EXPECT_FALSE(scenes().loadScene("Nowhere"));
  EXPECT_EQ(logs.count(LogLevel::Error, "Scene 'Nowhere' cannot be loaded"), 1);
}

// The tree is root > a > b and root > off, with a Marker on b and one on the inactive "off". An
// active-only search from root therefore finds one, and a search that includes inactive objects
// finds two.
TEST_F(SceneTest, ComponentsAreFoundOnTheObjectItsChildrenAndParents) {
  GameObject* root = scenes().create("root");
  GameObject* a = scenes().create("a", &root->transform());
  GameObject* b = scenes().create("b", &a->transform());
  GameObject* off = scenes().create("off", &root->transform());
  off->setActive(false);
  Marker* mb = b->addComponent<Marker>();
  Marker* moff = off->addComponent<Marker>();

  EXPECT_EQ(root->getComponent<Marker>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Marker>(), mb);
  EXPECT_EQ(root->getComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->getComponentsInChildren<Marker>(true).size(), 2u);
  // The rule holds for the starting object too: "off" does not find its own Marker unless inactive
  // ones are asked for.
  EXPECT_EQ(off->getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(off->getComponentInChildren<Marker>(true), moff);
  // The search upwards starts at the object itself, so b's own Transform is the answer and not
  // a's.
  EXPECT_EQ(b->getComponentInParent<Transform>(), &b->transform());
  // Paths are relative to the Transform they are asked of, with a slash between levels; a missing
  // step gives null.
  EXPECT_EQ(root->transform().find("a/b"), &b->transform());
  EXPECT_EQ(root->transform().find("a/x"), nullptr);
  EXPECT_EQ(scenes().find("off"), nullptr) << "find by name sees active objects only";
}

TEST_F(SceneTest, TransformsComposeAndReparentKeepingTheWorldPose) {
  GameObject* parent = scenes().create("parent");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  GameObject* child = scenes().create("child", &parent->transform());
  child->transform().setLocalPosition({0, 0, 1});

  // +z of a parent turned 90° about y points along +x; the scale doubles the offset.
  const glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 12.f, 1e-4f);
  EXPECT_NEAR(p.z, 0.f, 1e-4f);
  EXPECT_NEAR(child->transform().forward().x, 1.f, 1e-4f);

  // Letting go of the parent keeps the world pose: the child stays at x = 12 and takes the
  // parent's scale of 2 as its own.
  child->transform().setParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 12.f, 1e-4f);
  EXPECT_NEAR(child->transform().lossyScale().x, 2.f, 1e-4f);
  child->transform().setParent(&parent->transform(), true);
  // Going back under the parent undoes that: an offset of 12 - 10 = 2 along the parent's forward
  // axis, divided by its scale of 2, gives 1 again.
  EXPECT_NEAR(child->transform().localPosition().z, 1.f, 1e-4f);

  // The child is under the parent at this point, so the move would close a loop; it is refused
  // with an error.
  parent->transform().setParent(&child->transform());
  EXPECT_EQ(logs.count(LogLevel::Error, "under its own child"), 1);

  const glm::vec3 euler = eulerFromQuat(quatFromEuler({30, 45, 60}));
  EXPECT_NEAR(euler.x, 30.f, 1e-3f);
  EXPECT_NEAR(euler.y, 45.f, 1e-3f);
  EXPECT_NEAR(euler.z, 60.f, 1e-3f);
}

TEST_F(SceneTest, PrefabBuildsAFreshTreeFromItsRecordEachTime) {
  struct SoldierRecord {
    std::string name = "Soldier";
    int parts = 2;
  };
  // The builder gets the record as it stands at each instantiate, so later edits change the next
  // tree and leave the first as it was.
  Prefab<SoldierRecord> prefab({}, [](SceneManager& s, const SoldierRecord& r) {
    GameObject* go = s.create(r.name);
    for (int i = 0; i < r.parts; ++i) s.create("part", &go->transform());
    return go;
  });
  GameObject* first = prefab.instantiate(scenes(), {1, 2, 3}, glm::quat());
  prefab.record.name = "Sniper";
  prefab.record.parts = 3;
  GameObject* holder = scenes().create("holder");
  holder->transform().setPosition({5, 0, 0});
  GameObject* second = prefab.instantiate(scenes(), {0, 0, 0}, glm::quat(), &holder->transform());

  EXPECT_EQ(first->name(), "Soldier");
  EXPECT_EQ(first->transform().childCount(), 2);
  EXPECT_EQ(first->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(second->name(), "Sniper");
  EXPECT_EQ(second->transform().childCount(), 3);
  EXPECT_EQ(second->transform().parent(), &holder->transform());
  // The position passed in is a world position: 0 under a holder at x = 5 is -5 locally.
  EXPECT_NEAR(second->transform().localPosition().x, -5.f, 1e-5f) << "placed in world space";
}

// A plain TEST, because the engine has to be destroyed inside the test body, while `events` is
// still there to be written to.
TEST(SceneTeardown, AnEngineGoingDownDisablesThenDestroysWhatIsLeftAndWhatThatMakes) {
  std::vector<std::string> events;  // outlives the engine
  {
    Engine engine;
    GameObject* root = engine.scenes().create("root");
    GameObject* child = engine.scenes().create("child", &root->transform());
    root->addComponent<Recorder>(&events, "root");
    // Creates an object in the middle of the teardown; it must be destroyed as well and not left
    // behind.
    child->addComponent<Recorder>(&events, "child")->onDestroy = [&engine, &events] {
      engine.scenes().create("debris")->addComponent<Recorder>(&events, "debris");
    };
    engine.frame(1.f / 60.f);
    // Drops the lines of the normal frame, so what follows comes from the engine's destructor
    // alone.
    events.clear();
  }
  // Gives the index of a line, or events.size() when it is missing, so "less than n" below means
  // that it was logged.
  auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
  const auto n = static_cast<std::ptrdiff_t>(events.size());
  for (const char* e : {"root.OnDisable@1", "child.OnDisable@1", "root.OnDestroy@1", "child.OnDestroy@1",
                        "debris.OnDestroy@1"})
    EXPECT_LT(at(e), n) << e << " missing";
  EXPECT_LT(at("child.OnDisable@1"), at("root.OnDestroy@1")) << "the whole tree is disabled first";
}

// Both the destroy and the create are asked for while destruction is under way. b must still go in
// that same frame, and the new object must survive it.
TEST_F(SceneTest, OnDestroyMayDestroyOthersAndSpawnNewObjects) {
  GameObject* a = scenes().create("a");
  GameObject* b = scenes().create("b");
  Ref<GameObject> bRef(b);
  record(a, "a")->onDestroy = [&] {
    scenes().destroy(b);
    scenes().create("debris");
  };
  scenes().destroy(a);
  frames(1);
  EXPECT_FALSE(bRef);
  EXPECT_NE(scenes().find("debris"), nullptr);
}

}  // namespace
}  // namespace mb

namespace mb {
namespace {

// "Loading" is the active scene and "Game" has three preparation steps weighing 1, 2 and 1.
// Preparation runs without building "Game", which gameBuilds and `prepared` let the tests tell
// apart.
class AsyncLoadTest : public test::EngineTest {
 protected:
  void SetUp() override {
    scenes().registerScene("Loading", [](SceneManager& s) { s.create("LoadingScreen"); });
    scenes().registerScene("Game", [this](SceneManager& s) {
      ++gameBuilds;
      s.create("GameRoot");
    });
    for (const char* step : {"data", "meshes", "glyphs"})
      scenes().addScenePreparation("Game", {step, step == std::string("meshes") ? 2.f : 1.f,
                                            [this, step] { prepared.push_back(step); }});
    scenes().loadSceneNow("Loading");
  }
  int gameBuilds = 0;
  std::vector<std::string> prepared;
};

TEST_F(AsyncLoadTest, PreparesAStepAFrameHoldsAtNinetyPercentThenActivates) {
  // With false, the load stops short of switching scenes until activation is allowed.
  auto load = scenes().loadSceneAsync("Game", false);
  ASSERT_TRUE(load);
  struct Holder : Component {};
  Holder* screen = scenes().find("LoadingScreen")->addComponent<Holder>();
  bool completedWhileAlive = false, completedFree = false;
  // A completion handler is tied to its owner and dropped when the owner is destroyed; one with a
  // null owner has nothing to outlive and runs regardless.
  load->onCompleted(screen, [&] { completedWhileAlive = true; });
  load->onCompleted(nullptr, [&] { completedFree = true; });

  std::vector<float> progress;
  // Three frames take one step each and two more show that the load waits. Progress is 0.9 times
  // the weight done: 1/4, 3/4, then 4/4.
  for (int i = 0; i < 5; ++i) {
    frames(1);
    progress.push_back(load->progress());
  }
  EXPECT_EQ(prepared, (std::vector<std::string>{"data", "meshes", "glyphs"}));
  EXPECT_NEAR(progress[0], 0.9f * 1 / 4, 1e-6f);
  EXPECT_NEAR(progress[1], 0.9f * 3 / 4, 1e-6f);
  EXPECT_FLOAT_EQ(progress[2], 0.9f);
  EXPECT_FLOAT_EQ(progress[4], 0.9f) << "held";
  // Preparation is finished, yet the builder has not run and the old scene is still active.
  EXPECT_EQ(gameBuilds, 0);
  EXPECT_EQ(scenes().activeScene(), "Loading");

  // One frame is enough from here: it builds "Game", removes the loading scene and completes the
  // load.
  load->setAllowSceneActivation(true);
  frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
  EXPECT_EQ(scenes().activeScene(), "Game");
  EXPECT_EQ(gameBuilds, 1);
  EXPECT_EQ(scenes().find("LoadingScreen"), nullptr);
  EXPECT_FALSE(completedWhileAlive) << "its owner went with the loading scene";
  EXPECT_TRUE(completedFree);
}

TEST_F(AsyncLoadTest, ScenesAreNumberedInRegistrationOrderAndUnknownOnesRefused) {
  EXPECT_EQ(scenes().sceneAt(0), "Loading");
  EXPECT_EQ(scenes().sceneAt(1), "Game");
  // An index past either end gives an empty name instead of failing.
  EXPECT_EQ(scenes().sceneAt(2), "");
  EXPECT_EQ(scenes().sceneAt(-1), "");
  EXPECT_EQ(scenes().loadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(logs.count(LogLevel::Error, "Scene 'Nowhere' cannot be loaded"), 1);
}

}  // namespace
}  // namespace mb
