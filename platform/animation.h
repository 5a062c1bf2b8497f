#pragma once
// Keyframed animation of bone transforms: clips, controllers (states, parameters and
// cross-fading transitions), the Animator component, animation events and the pass after
// evaluation in which a component may override a bone (an aiming soldier's chest).
//
// Bones are the Transforms under the animated object whose game objects carry the bone's
// name. A clip's bone that the rig lacks is skipped (logged once per clip and bone); a bone
// that is destroyed later is skipped silently.
//
// Each frame, in the Late phase (after every LateUpdate): every active, enabled animator
// takes its transitions, advances by the scaled frame time, writes its bones and delivers
// the events it crossed; then every animator's object gets OnAnimatorIK.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene.h"

namespace mb {

// A bone's local transform.
struct BonePose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};
};

enum class Interpolation {
  Linear,  // straight between keys (rotations along the shortest arc)
  Smooth,  // eased in and out at every key
};

template <class T>
struct Key {
  float time = 0.f;  // seconds from the clip's start
  T value{};
};

// One bone's channels. A channel without keys leaves that part of the bone at its rest pose.
struct BoneTrack {
  std::string bone;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Key<glm::vec3>> position;  // keys in rising time order
  std::vector<Key<glm::quat>> rotation;   // neighbours less than half a turn apart
  std::vector<Key<glm::vec3>> scale;
};

struct AnimationEvent {
  std::string name;
  float time = 0.f;  // seconds; at or past the length: fires as the clip (or each loop) ends
};

namespace animation_detail {

// Channels an animator sampled, by clip time: a wave of enemies sharing a clip plays it in
// step, so most samples of a frame were already taken. Results are exactly what sampling
// gives (same inputs, same arithmetic); a table belongs to one track's key lists and is
// emptied when they are replaced or resized.
struct TrackSamples {
  struct Entry {
    uint32_t timeBits = 0;
    bool used = false;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::quat storedRotation{1.f, 0.f, 0.f, 0.f};  // what a Transform keeps of `rotation`
    glm::vec3 scale{1.f};
  };
  static constexpr size_t kEntries = 32;
  const void* positionKeys = nullptr;
  const void* rotationKeys = nullptr;
  const void* scaleKeys = nullptr;
  size_t positionCount = 0, rotationCount = 0, scaleCount = 0;
  Interpolation interpolation = Interpolation::Linear;
  std::array<Entry, kEntries> entries{};
};

// Copies of a clip start with no samples of their own.
struct SampleMemo {
  SampleMemo() = default;
  SampleMemo(const SampleMemo&) {}
  SampleMemo& operator=(const SampleMemo&) {
    tracks.clear();
    return *this;
  }
  std::vector<TrackSamples> tracks;
};

}  // namespace animation_detail

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop);

  std::string name;
  float length = 1.f;  // seconds; a length of zero or less counts as 1
  bool loop = true;
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;

  // Authoring: the bone's track (added when missing).
  BoneTrack& track(std::string_view bone);
  // Rotation keys from euler angles in degrees (Transform's order), position keys in units.
  AnimationClip& rotations(std::string_view bone, std::initializer_list<Key<glm::vec3>> eulerKeys,
                           Interpolation interpolation = Interpolation::Smooth);
  AnimationClip& positions(std::string_view bone, std::initializer_list<Key<glm::vec3>> keys,
                           Interpolation interpolation = Interpolation::Smooth);
  AnimationClip& scales(std::string_view bone, std::initializer_list<Key<glm::vec3>> keys,
                        Interpolation interpolation = Interpolation::Smooth);
  AnimationClip& event(std::string name, float time);

  const BoneTrack* findTrack(std::string_view bone) const;
  // Clip time for a play time: wrapped into [0, length) when looping, else clamped.
  float clipTime(double playTime) const;
  // The track's pose at clip time `t`; channels without keys take `rest`'s.
  static BonePose sample(const BoneTrack& track, float t, const BonePose& rest);
  // The bone's pose at play time `playTime` (rest when the clip has no track for it).
  BonePose sample(std::string_view bone, double playTime, const BonePose& rest = {}) const;
  float safeLength() const { return length > 0.f ? length : 1.f; }
  // sample(tracks[track], t, rest), remembering the result for the next animator at the same
  // time. Keys are edited through the authoring calls or by replacing the key lists, never
  // in place once the clip plays.
  BonePose sampleRemembered(size_t track, float t, const BonePose& rest) const;
  // The remembered channels themselves; those without keys hold nothing of use.
  const animation_detail::TrackSamples::Entry& remembered(size_t track, float t) const;

 private:
  mutable animation_detail::SampleMemo memo_;
};

enum class AnimatorParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.f;  // bools and triggers: non-zero is set
};

struct AnimatorCondition {
  enum class Mode {
    If,     // bool or trigger set
    IfNot,  // bool not set
    Greater,
    Less,
  };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.f;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: the bones hold their rest pose
  float speed = 1.f;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state (never into the state already playing)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; triggers used are consumed
  float duration = 0.15f;                     // cross-fade, seconds of animator time
  // When set, also waits until the source state's normalized time reaches exitTime.
  bool hasExitTime = false;
  float exitTime = 1.f;
};

// States, parameters and transitions; shared by every animator that uses it.
class AnimatorController {
 public:
  std::string name;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;  // checked in this order; any-state ones first

  AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.f);
  void addBool(std::string name, bool value = false);
  void addTrigger(std::string name);
  void addFloat(std::string name, float value = 0.f);
  AnimatorTransition& addTransition(std::string from, std::string to, float duration = 0.15f);
  AnimatorTransition& addAnyStateTransition(std::string to, float duration = 0.15f);

  int stateIndex(std::string_view name) const;  // -1 when unknown
  int parameterIndex(std::string_view name) const;
};

class Animator;

// Implemented by components that want the events of their object's animator.
class AnimationEventListener {
 public:
  virtual ~AnimationEventListener() = default;
  virtual void OnAnimationEvent(std::string_view name) = 0;
};

// Implemented by components that adjust bones after their object's animator has evaluated.
class AnimatorIkListener {
 public:
  virtual ~AnimatorIkListener() = default;
  virtual void OnAnimatorIK(Animator& animator) = 0;
};

class Animator final : public Component {
 public:
  // Swapping keeps the parameters that exist in both, and starts the new default state.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Multiplies the scaled game time (0 freezes). Negative or non-finite values are refused (logged).
  void setSpeed(float speed);
  float speed() const { return speed_; }

  // Unknown names or wrong types are logged once per controller and name for the whole run,
  // and ignored (reads give false / 0).
  void setBool(std::string_view name, bool value);
  void setFloat(std::string_view name, float value);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getBool(std::string_view name) const;  // also reads a trigger
  float getFloat(std::string_view name) const;

  // Starts the state from its beginning now (no fade); false for an unknown state (logged once).
  bool play(std::string_view state);
  // Fades into the state over `duration` seconds of animator time, starting it from its
  // beginning; false for an unknown state (logged once).
  bool crossFade(std::string_view state, float duration);

  // The state playing, or being faded into (empty without a controller).
  std::string_view currentState() const;
  bool isInTransition() const { return fadeDuration_ > 0.f && fadeTime_ < fadeDuration_; }
  // Play time of the current state over its clip's length: 0.5 halfway through, 2.5 halfway
  // through the third loop.
  float normalizedTime() const;
  // Times the current state's clip has started since it was entered (1 on the first pass).
  int playCount() const;

  // A bone of this rig by name (the object itself included), or null.
  Transform* bone(std::string_view name) const;
  // For OnAnimatorIK: overrides the bone's local rotation for this frame; false for an unknown bone.
  bool setBoneLocalRotation(std::string_view bone, const glm::quat& rotation);

  // Finds the bones again (after parts of the rig were rebuilt).
  void rebind();

  // One step by `dt` seconds of game time (before speed); what the frame pass runs.
  void advance(float dt);
  void runIkPass();

 protected:
  void OnEnable() override;

 private:
  struct BoundBone {
    std::string name;
    Ref<Transform> transform;
    BonePose rest;
    glm::quat storedRest{1.f, 0.f, 0.f, 0.f};  // what setLocalRotation keeps of rest.rotation
  };
  struct ParameterValue {
    AnimatorParameterType type;
    float value;
  };
  // The controller's transitions with their names looked up once (the lookups by name are
  // what a frame would otherwise spend its time on). States are compared by name, so a
  // state's class is the first state of its name.
  struct ResolvedTransition {
    int from = -1;    // class of the source state, -1 when unknown (any-state: unused)
    int to = -1;      // class of the target state, -1 when unknown
    int target = -1;  // the state entered
    size_t firstCondition = 0;
    size_t conditionCount = 0;
  };
  struct Resolved {
    const AnimatorController* controller = nullptr;
    size_t states = 0, parameters = 0, transitions = 0;
    std::vector<int> stateClass;
    std::vector<ResolvedTransition> transitions_;
    std::vector<int> conditionParameter;  // parameter index of each condition, -1 when unknown
  };

  void bind();
  void enter(int state, float fade);
  void takeTransitions();
  bool conditionsHold(const AnimatorTransition& t, const ResolvedTransition& r) const;
  // The resolved transitions, looked up again when the controller changed shape.
  const Resolved& resolved();
  // The components of this object that take OnAnimatorIK, found again when its components change.
  void findIkListeners();
  int findBone(std::string_view name) const;
  ParameterValue* parameter(std::string_view name, AnimatorParameterType type, const char* what);
  const AnimationClip* clipOf(int state) const;
  void collectEvents(const AnimationClip& clip, double from, double to, std::vector<std::string>& out) const;
  void writePose();

  std::shared_ptr<const AnimatorController> controller_;
  float speed_ = 1.f;
  std::vector<ParameterValue> parameters_;  // by the controller's parameter index
  std::vector<BoundBone> bones_;
  std::vector<std::vector<int>> tracksByState_;  // [state][bone] -> track index or -1
  std::vector<BonePose> fadeFrom_;               // the bones' poses when the fade began
  int state_ = -1;
  double stateTime_ = 0.0;  // seconds since the state was entered (times its speed)
  float fadeTime_ = 0.f;
  float fadeDuration_ = 0.f;
  bool bound_ = false;
  bool freshPlay_ = false;  // the first step of a play also fires the events at time 0
  bool registered_ = false;  // with the engine's animation pass
  Resolved resolved_;
  std::vector<std::pair<Component*, AnimatorIkListener*>> ikListeners_;
  uint32_t ikListenersVersion_ = 0;
  bool ikListenersFound_ = false;
};

}  // namespace mb
