#pragma once
// A two-bone rig (unit > hips > chest) with an Animator, and components that record what
// the animator delivers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "support/engine_fixture.h"

namespace mb::test {

struct EventRecorder : Component, AnimationEventListener {
  struct Fired {
    std::string name;
    float clipSeconds;  // the animator's play time when it arrived
  };
  void OnAnimationEvent(std::string_view name) override {
    Animator* a = gameObject().getComponent<Animator>();
    const auto& clip = a->controller()->states[static_cast<size_t>(
                                                   a->controller()->stateIndex(a->currentState()))]
                           .clip;
    fired.push_back({std::string(name), a->normalizedTime() * clip->safeLength()});
    if (onEvent) onEvent(name);
  }
  int count(std::string_view name) const {
    int n = 0;
    for (const Fired& f : fired) n += f.name == name;
    return n;
  }
  std::vector<Fired> fired;
  std::function<void(std::string_view)> onEvent;
};

// Over `length` seconds: the chest turns 0 to 90 degrees about +y, the hips rise 0 to 1;
// one event "Beat" halfway.
inline std::shared_ptr<AnimationClip> turnClip(std::string name = "turn", bool loop = true, float length = 1.f) {
  auto c = std::make_shared<AnimationClip>(name, length, loop);
  c->rotations("chest", {{0, {0, 0, 0}}, {length, {0, 90, 0}}}, Interpolation::Linear);
  c->positions("hips", {{0, {0, 0, 0}}, {length, {0, 1, 0}}}, Interpolation::Linear);
  c->event("Beat", 0.5f * length);
  return c;
}

inline std::shared_ptr<AnimatorController> singleState(std::shared_ptr<AnimationClip> clip) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "single";
  c->addState("only", std::move(clip));
  return c;
}

class AnimatorTest : public EngineTest {
 protected:
  // Builds the rig and an animator playing `controller`.
  Animator* makeRig(std::shared_ptr<const AnimatorController> controller) {
    root = scenes().create("unit");
    hips = scenes().create("hips", &root->transform());
    chest = scenes().create("chest", &hips->transform());
    chest->transform().setLocalPosition({0, 0.45f, 0});
    recorder = root->addComponent<EventRecorder>();
    animator = root->addComponent<Animator>();
    animator->setController(std::move(controller));
    return animator;
  }
  float chestYaw() const { return eulerFromQuat(chest->transform().localRotation()).y; }
  float hipsY() const { return hips->transform().localPosition().y; }

  GameObject* root = nullptr;
  GameObject* hips = nullptr;
  GameObject* chest = nullptr;
  EventRecorder* recorder = nullptr;
  Animator* animator = nullptr;
};

}  // namespace mb::test
