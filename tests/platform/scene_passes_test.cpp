// The frame passes keep lists of the components that take each call, and a queue of those
// not started yet: what is enabled, disabled, activated or destroyed in the middle of a pass
// gets (or misses) its calls exactly as a walk over every component would give them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

using test::EngineTest;

using Log = std::vector<std::string>;

// Takes every frame call and writes "<tag>.<call>".
class Everything : public Component {
 public:
  Everything(Log* out, std::string tag) : out_(out), tag_(std::move(tag)) {}
  std::function<void()> onStart, onUpdate;

 protected:
  void Start() override {
    write("Start");
    if (onStart) onStart();
  }
  void FixedUpdate() override { write("Fixed"); }
  void Update() override {
    write("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { write("Late"); }

 private:
  void write(const char* call) { out_->push_back(tag_ + "." + call); }
  Log* out_;
  std::string tag_;
};

// Each takes one call only and leaves the others to the defaults.
class OnlyFixed : public Component {
 public:
  explicit OnlyFixed(Log* out) : out_(out) {}

 protected:
  void FixedUpdate() override { out_->push_back("fixed-only.Fixed"); }

 private:
  Log* out_;
};

class OnlyUpdate : public Component {
 public:
  explicit OnlyUpdate(Log* out) : out_(out) {}

 protected:
  void Update() override { out_->push_back("update-only.Update"); }

 private:
  Log* out_;
};

class OnlyLate : public Component {
 public:
  explicit OnlyLate(Log* out) : out_(out) {}

 protected:
  void LateUpdate() override { out_->push_back("late-only.Late"); }

 private:
  Log* out_;
};

// Takes every call; rests from a pass when told to, from within that pass's call.
class Sleeper : public Component {
 public:
  explicit Sleeper(Log* out) : out_(out) {}
  bool restFromUpdate = false;
  using Component::resume;

 protected:
  void FixedUpdate() override { out_->push_back("s.Fixed"); }
  void Update() override {
    out_->push_back("s.Update");
    if (restFromUpdate) rest();
  }
  void LateUpdate() override { out_->push_back("s.Late"); }

 private:
  Log* out_;
};

class ScenePasses : public EngineTest {
 protected:
  Everything* everything(const std::string& tag, Transform* parent = nullptr) {
    return scenes().create(tag, parent)->addComponent<Everything>(&log, tag);
  }
  // One frame with exactly one fixed step.
  Log step() {
    log.clear();
    engine.frame(0.02f);
    return std::exchange(log, {});
  }
  Log log;
};

TEST_F(ScenePasses, KindsThatTakeOneCallKeepIt) {
  // Interleaved with full ones so that dropping the wrong entry would show as a gap or a
  // change of order.
  everything("a");
  scenes().create("f")->addComponent<OnlyFixed>(&log);
  everything("b");
  scenes().create("u")->addComponent<OnlyUpdate>(&log);
  scenes().create("l")->addComponent<OnlyLate>(&log);
  everything("c");
  const Log first = step();
  EXPECT_EQ(first, (Log{"a.Start", "b.Start", "c.Start", "a.Fixed", "fixed-only.Fixed", "b.Fixed", "c.Fixed",
                        "a.Update", "b.Update", "update-only.Update", "c.Update", "a.Late", "b.Late",
                        "late-only.Late", "c.Late"}));
  const Log later{"a.Fixed",
                  "fixed-only.Fixed",
                  "b.Fixed",
                  "c.Fixed",
                  "a.Update",
                  "b.Update",
                  "update-only.Update",
                  "c.Update",
                  "a.Late",
                  "b.Late",
                  "late-only.Late",
                  "c.Late"};
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(step(), later) << "frame " << frame;
}

TEST_F(ScenePasses, ChangesDuringAPassAreSeenByTheRestOfIt) {
  Everything* a = everything("a");
  Everything* b = everything("b");
  Everything* c = everything("c");
  Everything* d = everything("d");
  step();

  struct Case {
    const char* what;
    std::function<void()> inAsUpdate;
    Log update;  // the Update calls of that frame
    Log next;    // the Update calls of the frame after
  };
  const std::vector<Case> cases{
      {"b disabled",
       [&] { b->setEnabled(false); },
       {"a.Update", "c.Update", "d.Update"},
       {"a.Update", "c.Update", "d.Update"}},
      {"b enabled again",
       [&] { b->setEnabled(true); },
       {"a.Update", "b.Update", "c.Update", "d.Update"},
       {"a.Update", "b.Update", "c.Update", "d.Update"}},
      {"c deactivated",
       [&] { c->gameObject().setActive(false); },
       {"a.Update", "b.Update", "d.Update"},
       {"a.Update", "b.Update", "d.Update"}},
      {"c active again",
       [&] { c->gameObject().setActive(true); },
       {"a.Update", "b.Update", "c.Update", "d.Update"},
       {"a.Update", "b.Update", "c.Update", "d.Update"}},
      {"d destroyed",
       [&] { scenes().destroy(&d->gameObject()); },
       {"a.Update", "b.Update", "c.Update"},
       {"a.Update", "b.Update", "c.Update"}},
  };
  auto updates = [](const Log& all) {
    Log out;
    for (const std::string& s : all)
      if (s.ends_with(".Update")) out.push_back(s);
    return out;
  };
  for (const Case& k : cases) {
    bool done = false;
    a->onUpdate = [&] {
      if (!done) k.inAsUpdate();
      done = true;
    };
    EXPECT_EQ(updates(step()), k.update) << k.what;
    EXPECT_EQ(updates(step()), k.next) << k.what << ", a frame later";
  }
}

TEST_F(ScenePasses, ComebacksBehindThePassWaitForTheNextFrame) {
  // Taken out of the passes for a few frames, then put back by one that comes after them in
  // the pass: the pass has gone by their place, as it has for any earlier component.
  Everything* a = everything("a");
  Everything* b = everything("b");
  Everything* c = everything("c");
  step();
  a->setEnabled(false);
  b->gameObject().setActive(false);
  step();
  step();
  bool done = false;
  c->onUpdate = [&] {
    if (done) return;
    done = true;
    b->gameObject().setActive(true);
    a->setEnabled(true);
  };
  EXPECT_EQ(step(), (Log{"c.Fixed", "c.Update", "a.Late", "b.Late", "c.Late"}));
  EXPECT_EQ(step(), (Log{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update", "c.Update", "a.Late",
                         "b.Late", "c.Late"}));
}

TEST_F(ScenePasses, AComponentNeverCalledKeepsItsPlaceUntilItIs) {
  // Disabled before its first frame: no pass has learnt anything about it.
  Everything* late = everything("late");
  late->setEnabled(false);
  everything("other");
  for (int i = 0; i < 3; ++i) step();
  late->setEnabled(true);
  EXPECT_EQ(step(), (Log{"late.Start", "late.Fixed", "other.Fixed", "late.Update", "other.Update",
                         "late.Late", "other.Late"}));
}

TEST_F(ScenePasses, StartsFollowCreationOrderWhateverWokeThem) {
  // b and c wait inactive; a's Start wakes both. c comes after a, so it starts in the same
  // pass; b comes before a, so the pass has gone by and it starts the next frame.
  GameObject* holdB = scenes().create("holdB");
  holdB->setActive(false);
  everything("b", &holdB->transform());
  Everything* a = everything("a");
  GameObject* holdC = scenes().create("holdC");
  holdC->setActive(false);
  everything("c", &holdC->transform());
  a->onStart = [&] {
    holdB->setActive(true);
    holdC->setActive(true);
  };
  const Log first = step();
  EXPECT_EQ(Log(first.begin(), first.begin() + 2), (Log{"a.Start", "c.Start"}));
  EXPECT_EQ(first.size(), 2u + 6u);  // then a and c take every pass
  const Log second = step();
  EXPECT_EQ(second.front(), "b.Start");
  EXPECT_EQ(second.size(), 1u + 9u);
}

TEST_F(ScenePasses, WaitingStartsSurviveFreedNeighbours) {
  // Objects freed around a component that still waits for its Start leave the queue whole.
  GameObject* hold = scenes().create("hold");
  hold->setActive(false);
  everything("waiting", &hold->transform());
  std::vector<GameObject*> doomed;
  for (int i = 0; i < 4; ++i) doomed.push_back(&everything("doomed" + std::to_string(i))->gameObject());
  step();
  for (GameObject* go : doomed) scenes().destroy(go);
  step();
  step();
  hold->setActive(true);
  EXPECT_EQ(step(), (Log{"waiting.Start", "waiting.Fixed", "waiting.Update", "waiting.Late"}));
}

TEST_F(ScenePasses, ARestingComponentMissesOnlyThatPassUntilResumedInItsPlace) {
  Everything* a = everything("a");
  Sleeper* s = scenes().create("s")->addComponent<Sleeper>(&log);
  Everything* c = everything("c");
  step();
  s->restFromUpdate = true;
  const Log all{"a.Fixed", "s.Fixed", "c.Fixed", "a.Update", "s.Update", "c.Update", "a.Late", "s.Late", "c.Late"};
  const Log resting{"a.Fixed", "s.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "s.Late", "c.Late"};
  EXPECT_EQ(step(), all) << "the call that asks to rest is made";
  EXPECT_EQ(step(), resting);
  EXPECT_EQ(step(), resting);

  struct Case {
    const char* what;
    Everything* waker;  // resumes s from its Update
    Log frame;          // that frame
  };
  const std::vector<Case> cases{
      // a comes before s: the pass has not reached s's place yet.
      {"resumed ahead of its place", a, all},
      // c comes after s: the pass has gone by, as it has for anything put back behind it.
      {"resumed behind its place", c, resting},
  };
  for (const Case& k : cases) {
    s->restFromUpdate = false;
    bool done = false;
    k.waker->onUpdate = [&] {
      if (!done) s->resume();
      done = true;
    };
    EXPECT_EQ(step(), k.frame) << k.what;
    EXPECT_EQ(step(), all) << k.what << ", a frame later";
    k.waker->onUpdate = nullptr;
    s->restFromUpdate = true;
    step();
    EXPECT_EQ(step(), resting) << k.what << ", resting again";
  }

  // Resumed while disabled: it comes back when enabled, not before.
  s->setEnabled(false);
  s->resume();
  EXPECT_EQ(step(), (Log{"a.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"}));
  s->restFromUpdate = false;
  s->setEnabled(true);
  EXPECT_EQ(step(), all);
  // A resume with nothing to resume changes nothing.
  s->resume();
  EXPECT_EQ(step(), all);
}

}  // namespace
}  // namespace mb
