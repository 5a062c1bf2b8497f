/*
 * Plays keyframed clips on a hierarchy of transforms under a state machine. One hidden component
 * per engine steps the registered animators in the late frame phase: each takes at most one
 * transition, advances its play time, gathers the events it passed, writes its bones and then
 * calls its event listeners. IK listeners run in a second sweep, over finished poses. Clips and
 * controllers can be shared, so each animator keeps its own parameter values, bone bindings and
 * rest poses, matched to the shared data by index.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/engine.h"
#include "platform/log.h"

namespace mb {

// ---------------------------------------------------------------- clips

namespace {

glm::vec3 mixValue(const glm::vec3& a, const glm::vec3& b, float f) { return glm::mix(a, b, f); }
glm::quat mixValue(const glm::quat& a, const glm::quat& b, float f) {
  // Shortest arc: a key a full turn on from the last (q and -q) must not spin back.
  return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.f ? -b : b, f));
}

// Value of one channel at time t: the rest value without keys, the nearest end key's value outside
// their range, otherwise a mix of the two surrounding keys. Keys must be in ascending time order,
// since nothing here sorts them.
template <class T>
T sampleKeys(const std::vector<Key<T>>& keys, float t, Interpolation interpolation, const T& rest) {
  if (keys.empty()) return rest;
  // Past these two returns t lies between the first and last key times, so the search below stops
  // on a valid key that has another before it.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key after t; tracks have a handful of keys, so a binary search is no faster.
  size_t next = 1;
  while (next < keys.size() && keys[next].time <= t) ++next;
  const Key<T>& a = keys[next - 1];
  const Key<T>& b = keys[next];
  const float span = b.time - a.time;
  // Keys at 1.0 and 2.0 with t 1.25 give f 0.25. Keys that share a time make a jump, because the
  // search passes them all and a becomes the last of them.
  float f = span > 0.f ? (t - a.time) / span : 1.f;
  // Smoothstep eases in and out of each key: f 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and
  // 1 stay put.
  if (interpolation == Interpolation::Smooth) f = f * f * (3.f - 2.f * f);
  return mixValue(a.value, b.value, f);
}

BonePose blend(const BonePose& a, const BonePose& b, float w) {
  return {glm::mix(a.position, b.position, w), mixValue(a.rotation, b.rotation, w),
          glm::mix(a.scale, b.scale, w)};
}

// One line per mistake for the whole run: a wave of 300 enemies shares its clips and controller.
bool firstTime(std::string key) {
  // Shared by all animators in the process, so the key must name everything that makes a mistake
  // distinct.
  static std::mutex mutex;
  static std::set<std::string> seen;
  std::lock_guard lock(mutex);
  return seen.insert(std::move(key)).second;
}

std::string controllerName(const std::shared_ptr<const AnimatorController>& c) {
  return c ? c->name : std::string("(none)");
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name(std::move(name)), length(length), loop(loop) {}

// Finds the bone's track or appends an empty one. Adding another track may move the list's
// storage, so finish with the returned reference before asking for a different bone.
BoneTrack& AnimationClip::track(std::string_view bone) {
  memo_.tracks.clear();  // the caller may edit the keys in place
  for (BoneTrack& t : tracks)
    if (t.bone == bone) return t;
  tracks.push_back(BoneTrack{std::string(bone)});
  return tracks.back();
}

// Replaces the bone's rotation keys, converting Euler angles here so that sampling works on
// quaternions. Interpolation belongs to the whole track: the last of rotations(), positions() and
// scales() called for a bone decides it for all three channels.
AnimationClip& AnimationClip::rotations(std::string_view bone,
                                        std::initializer_list<Key<glm::vec3>> eulerKeys,
                                        Interpolation interpolation) {
  BoneTrack& t = track(bone);
  t.interpolation = interpolation;
  t.rotation.clear();
  for (const auto& k : eulerKeys) t.rotation.push_back({k.time, quatFromEuler(k.value)});
  return *this;
}

AnimationClip& AnimationClip::positions(std::string_view bone, std::initializer_list<Key<glm::vec3>> keys,
                                        Interpolation interpolation) {
  BoneTrack& t = track(bone);
  t.interpolation = interpolation;
  t.position.assign(keys.begin(), keys.end());
  return *this;
}

AnimationClip& AnimationClip::scales(std::string_view bone, std::initializer_list<Key<glm::vec3>> keys,
                                     Interpolation interpolation) {
  BoneTrack& t = track(bone);
  t.interpolation = interpolation;
  t.scale.assign(keys.begin(), keys.end());
  return *this;
}

// Events need no time order, but those passed in one step are delivered in the order they were
// added here.
AnimationClip& AnimationClip::event(std::string eventName, float time) {
  events.push_back({std::move(eventName), time});
  return *this;
}

const BoneTrack* AnimationClip::findTrack(std::string_view bone) const {
  for (const BoneTrack& t : tracks)
    if (t.bone == bone) return &t;
  return nullptr;
}

// Maps unbounded play time into the clip: with length 2, play time 5 gives 2 for a one-shot and 1
// for a loop. Non-finite input becomes 0, which keeps NaN out of the key search.
float AnimationClip::clipTime(double playTime) const {
  const double len = safeLength();
  if (!std::isfinite(playTime) || playTime <= 0.0) return 0.f;
  if (!loop) return static_cast<float>(std::min(playTime, len));
  return static_cast<float>(std::fmod(playTime, len));
}

BonePose AnimationClip::sample(const BoneTrack& track, float t, const BonePose& rest) {
  return {sampleKeys(track.position, t, track.interpolation, rest.position),
          sampleKeys(track.rotation, t, track.interpolation, rest.rotation),
          sampleKeys(track.scale, t, track.interpolation, rest.scale)};
}

// The remembered samples are shared by animators whose rest poses differ, so the rest value of an
// unkeyed channel is filled in here and not stored.
BonePose AnimationClip::sampleRemembered(size_t index, float t, const BonePose& rest) const {
  const BoneTrack& track = tracks[index];
  const animation_detail::TrackSamples::Entry& e = remembered(index, t);
  return {track.position.empty() ? rest.position : e.position,
          track.rotation.empty() ? rest.rotation : e.rotation, track.scale.empty() ? rest.scale : e.scale};
}

// Samples a track through a small cache, so animators at the same clip time share the
// interpolation work. The index must be valid. Use the returned reference before the next call,
// which may overwrite the entry. The cache is written without a lock, so one clip must not be
// sampled from two threads at once.
const animation_detail::TrackSamples::Entry& AnimationClip::remembered(size_t index, float t) const {
  const BoneTrack& track = tracks[index];
  if (memo_.tracks.size() != tracks.size()) {
    memo_.tracks.clear();
    memo_.tracks.resize(tracks.size());
  }
  animation_detail::TrackSamples& memo = memo_.tracks[index];
  // Catches key lists that were reallocated or resized since the entries were filled. A value
  // edited in place changes neither address nor count, so such an edit must go through a fresh
  // track() call, which clears the memo.
  if (memo.positionKeys != track.position.data() || memo.positionCount != track.position.size() ||
      memo.rotationKeys != track.rotation.data() || memo.rotationCount != track.rotation.size() ||
      memo.scaleKeys != track.scale.data() || memo.scaleCount != track.scale.size() ||
      memo.interpolation != track.interpolation) {
    memo.positionKeys = track.position.data();
    memo.positionCount = track.position.size();
    memo.rotationKeys = track.rotation.data();
    memo.rotationCount = track.rotation.size();
    memo.scaleKeys = track.scale.data();
    memo.scaleCount = track.scale.size();
    memo.interpolation = track.interpolation;
    for (auto& e : memo.entries) e.used = false;
  }
  // Entries match on the exact bit pattern of the time, so a hit gives the same result as sampling
  // anew.
  uint32_t bits;
  std::memcpy(&bits, &t, sizeof bits);
  // The shift keeps the top 5 bits of the 32-bit product, a slot from 0 to 31. Two times that land
  // on one slot simply replace each other.
  auto& e = memo.entries[(bits * 2654435761u) >> 27];
  static_assert(animation_detail::TrackSamples::kEntries == 32);
  if (!e.used || e.timeBits != bits) {
    // Channels without keys are the caller's rest pose, so only keyed ones are kept.
    if (!track.position.empty()) e.position = sampleKeys(track.position, t, track.interpolation, e.position);
    if (!track.rotation.empty()) {
      e.rotation = sampleKeys(track.rotation, t, track.interpolation, e.rotation);
      // Normalized once here, so that writePose() can reuse it for every animator hitting this
      // entry.
      e.storedRotation = glm::normalize(e.rotation);
    }
    if (!track.scale.empty()) e.scale = sampleKeys(track.scale, t, track.interpolation, e.scale);
    e.timeBits = bits;
    e.used = true;
  }
  return e;
}

// Looks the bone up by name on each call and bypasses the cache; an unknown bone gives the rest
// pose.
BonePose AnimationClip::sample(std::string_view bone, double playTime, const BonePose& rest) const {
  const BoneTrack* t = findTrack(bone);
  return t ? sample(*t, clipTime(playTime), rest) : rest;
}

// ---------------------------------------------------------------- controllers

AnimatorState& AnimatorController::addState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
  // Use the returned reference before adding another state, which may move the storage. The first
  // state added is also the starting one when no default is named.
  states.push_back({std::move(stateName), std::move(clip), speed});
  return states.back();
}

// Every kind of parameter is stored as a float: a bool is 1 or 0, and a trigger is 1 while it is
// set.
void AnimatorController::addBool(std::string n, bool value) {
  parameters.push_back({std::move(n), AnimatorParameterType::Bool, value ? 1.f : 0.f});
}
void AnimatorController::addTrigger(std::string n) {
  parameters.push_back({std::move(n), AnimatorParameterType::Trigger, 0.f});
}
void AnimatorController::addFloat(std::string n, float value) {
  parameters.push_back({std::move(n), AnimatorParameterType::Float, value});
}

AnimatorTransition& AnimatorController::addTransition(std::string from, std::string to, float duration) {
  transitions.push_back({std::move(from), std::move(to), {}, duration});
  return transitions.back();
}

AnimatorTransition& AnimatorController::addAnyStateTransition(std::string to, float duration) {
  // An empty source name is the mark for any state; takeTransitions() tests for it.
  return addTransition("", std::move(to), duration);
}

// The first match wins when names repeat, and -1 means there is none.
int AnimatorController::stateIndex(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::parameterIndex(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- the frame pass

namespace {

// Holds every enabled animator of an engine and runs them after LateUpdate.
class AnimationSystem final : public Component {
 public:
  // Finds or creates the engine's system. The static shortcut saves the search, but is checked
  // against the engine because the last one used may belong to another.
  static AnimationSystem& of(Engine& engine) {
    static Ref<AnimationSystem> last;
    if (AnimationSystem* s = last.get(); s && &s->gameObject().scenes().engine() == &engine) return *s;
    if (auto* found = engine.scenes().findObjectOfType<AnimationSystem>(true)) {
      last = found;
      return *found;
    }
    GameObject* holder = engine.scenes().createHidden("AnimationSystem");
    engine.scenes().dontDestroyOnLoad(*holder);
    auto* system = holder->addComponent<AnimationSystem>();
    last = system;
    Ref<AnimationSystem> ref(system);
    // The callback holds a Ref and not a raw pointer, so it does nothing once the component is
    // gone.
    engine.addPhase(FramePhase::Late, [ref] {
      if (AnimationSystem* s = ref.get()) s->run();
    });
    return *system;
  }

  void add(Animator* a) { animators_.emplace_back(a); }

 private:
  // All poses are written before the first IK listener runs, so a listener can read another
  // animator's bones in this frame's pose. The size is read again at each turn, so an animator
  // added by a handler is stepped in the same pass.
  void run() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    const float dt = engine().time().deltaTime();
    // By index: an event handler may add animators.
    for (size_t i = 0; i < animators_.size(); ++i)
      if (Animator* a = live(i)) a->advance(dt);
    for (size_t i = 0; i < animators_.size(); ++i)
      if (Animator* a = live(i)) a->runIkPass();
  }

  // Objects destroyed this frame no longer animate or hear events.
  Animator* live(size_t i) const {
    // Checked anew for each animator in each pass, because an earlier one's handler may have
    // disabled or destroyed it.
    Animator* a = animators_[i].get();
    return a && a->isActiveAndEnabled() && !a->gameObject().destroyPending() ? a : nullptr;
  }

  std::vector<Ref<Animator>> animators_;
};

}  // namespace

// ---------------------------------------------------------------- animator

void Animator::OnEnable() {
  // Registration happens once: a disabled animator stays in the list and is skipped there. A
  // second entry would advance it twice a frame.
  if (!registered_) {
    AnimationSystem::of(engine()).add(this);
    registered_ = true;
  }
}

// Swaps the controller and starts its default state without a fade. Values carry over for
// parameters whose name and type match in both controllers; the others take their defaults. Null
// leaves the animator idle, with no state and no parameters.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  // Names live in the controller and values here, joined by index, so both old halves are needed
  // to carry a value over.
  std::vector<ParameterValue> old = std::move(parameters_);
  std::shared_ptr<const AnimatorController> previous = std::move(controller_);
  controller_ = std::move(controller);
  parameters_.clear();
  resolved_.controller = nullptr;  // a new controller may sit where the old one was
  state_ = -1;
  fadeDuration_ = fadeTime_ = 0.f;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    ParameterValue v{p.type, p.defaultValue};
    if (previous)
      // The same controller may come back with parameters added since: those take their default.
      if (int i = previous->parameterIndex(p.name);
          i >= 0 && static_cast<size_t>(i) < old.size() && old[static_cast<size_t>(i)].type == p.type)
        v.value = old[static_cast<size_t>(i)].value;
    parameters_.push_back(v);
  }
  // The old bones_ stay in place meanwhile, so that bind() can take over the rest poses captured
  // before anything was posed.
  bound_ = false;  // bound at the first step, once a builder has added every part
  int start = controller_->defaultState.empty() ? 0 : controller_->stateIndex(controller_->defaultState);
  if (start < 0) {
    log::warnf("Animator controller '{}' has no default state '{}'; starting its first state",
               controller_->name, controller_->defaultState);
    start = 0;
  }
  // Without states, state_ stays -1 and advance() does nothing.
  if (!controller_->states.empty()) enter(start, 0.f);
}

// Zero is accepted and holds both play time and fades still. A refused value leaves the previous
// speed in force.
void Animator::setSpeed(float speed) {
  if (!std::isfinite(speed) || speed < 0.f) {
    log::warnf("Animator on '{}': speed {} refused (it must be 0 or more)", name(), speed);
    return;
  }
  speed_ = speed;
}

// Lookup shared by the setters and getters: returns the value's slot, or null after one warning
// per controller, kind and name. A trigger also answers a request for a bool, but a bool does not
// answer one for a trigger. The pointer holds until the controller is set again.
Animator::ParameterValue* Animator::parameter(std::string_view n, AnimatorParameterType type,
                                              const char* what) {
  const int i = controller_ ? controller_->parameterIndex(n) : -1;
  // A parameter added to the controller after it was set has no value here.
  ParameterValue* p =
      i >= 0 && static_cast<size_t>(i) < parameters_.size() ? &parameters_[static_cast<size_t>(i)] : nullptr;
  const bool typeOk = p && (p->type == type || (type == AnimatorParameterType::Bool &&
                                                p->type == AnimatorParameterType::Trigger));
  if (typeOk) return p;
  if (firstTime(fmt::format("parameter:{}/{}/{}", controllerName(controller_), what, n)))
    log::warnf("Animator on '{}': {} '{}' is not a parameter of controller '{}'; ignored", name(), what, n,
               controllerName(controller_));
  return nullptr;
}

void Animator::setBool(std::string_view n, bool value) {
  if (auto* p = parameter(n, AnimatorParameterType::Bool, "bool")) p->value = value ? 1.f : 0.f;
}
void Animator::setFloat(std::string_view n, float value) {
  if (auto* p = parameter(n, AnimatorParameterType::Float, "float")) p->value = value;
}
void Animator::setTrigger(std::string_view n) {
  // Stays set until a transition that lists it as a condition is taken, or until resetTrigger().
  if (auto* p = parameter(n, AnimatorParameterType::Trigger, "trigger")) p->value = 1.f;
}
void Animator::resetTrigger(std::string_view n) {
  if (auto* p = parameter(n, AnimatorParameterType::Trigger, "trigger")) p->value = 0.f;
}
bool Animator::getBool(std::string_view n) const {
  // The lookup is not const because the setters write through it; here the value is only read.
  auto* p = const_cast<Animator*>(this)->parameter(n, AnimatorParameterType::Bool, "bool");
  return p && p->value != 0.f;
}
float Animator::getFloat(std::string_view n) const {
  auto* p = const_cast<Animator*>(this)->parameter(n, AnimatorParameterType::Float, "float");
  return p ? p->value : 0.f;
}

bool Animator::play(std::string_view stateName) { return crossFade(stateName, 0.f); }

// Restarts the state from zero even when it is already playing. An unknown name returns false and
// leaves the current state running; a negative or non-finite duration becomes a cut.
bool Animator::crossFade(std::string_view stateName, float duration) {
  const int s = controller_ ? controller_->stateIndex(stateName) : -1;
  if (s < 0) {
    if (firstTime(fmt::format("state:{}/{}", controllerName(controller_), stateName)))
      log::warnf("Animator on '{}': no state '{}' in controller '{}'", name(), stateName,
                 controllerName(controller_));
    return false;
  }
  enter(s, std::isfinite(duration) ? std::max(duration, 0.f) : 0.f);
  return true;
}

// The view points into the controller's own state name, so copy it if it must outlast the
// controller.
std::string_view Animator::currentState() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->states[static_cast<size_t>(state_)].name;
}

const AnimationClip* Animator::clipOf(int state) const {
  if (!controller_ || state < 0) return nullptr;
  return controller_->states[static_cast<size_t>(state)].clip.get();
}

// Not wrapped for loops: a 2 second clip at state time 3 gives 1.5. For a state without a clip
// this is the play time itself.
float Animator::normalizedTime() const {
  const AnimationClip* clip = clipOf(state_);
  return static_cast<float>(stateTime_ / (clip ? clip->safeLength() : 1.f));
}

// Counts from 1: a 2 second loop at state time 5 is in its third play. A state that does not loop
// counts 1, and no state counts 0.
int Animator::playCount() const {
  const AnimationClip* clip = clipOf(state_);
  if (!clip || !clip->loop) return state_ >= 0 ? 1 : 0;
  return 1 + static_cast<int>(std::floor(stateTime_ / clip->safeLength()));
}

// Tries the bound bones first, then searches the hierarchy, where the first match in depth-first
// order wins if names repeat.
Transform* Animator::bone(std::string_view n) const {
  if (int i = findBone(n); i >= 0)
    if (Transform* t = bones_[static_cast<size_t>(i)].transform.get()) return t;
  // Depth-first, this object included.
  std::vector<Transform*> stack{&transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->gameObject().name() == n && !t->gameObject().destroyPending()) return t;
    const auto& children = t->children();
    // Pushed in reverse so that the first child is popped, and searched, first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

int Animator::findBone(std::string_view n) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == n) return static_cast<int>(i);
  return -1;
}

// Every bound bone is written again by the next advance(), so an override on one must be repeated
// each frame, for instance from OnAnimatorIK, which runs after the poses.
bool Animator::setBoneLocalRotation(std::string_view n, const glm::quat& rotation) {
  Transform* t = bone(n);
  if (!t) return false;
  t->setLocalRotation(rotation);
  return true;
}

// Looks again for bones that were missing or have been destroyed; those still present keep their
// first rest pose.
void Animator::rebind() {
  bound_ = false;
  bind();
}

// Gathers each bone moved by the clip of any state, not just the current one, so that a state
// without a track for a bone can return it to rest. Then builds, per state, a table from bone
// index to track index, with -1 for bones its clip does not move.
void Animator::bind() {
  bound_ = true;
  tracksByState_.clear();
  if (!controller_) return;
  // Bones found earlier keep the rest pose captured then (they may be posed by now).
  std::vector<BoundBone> bones;
  for (const AnimatorState& s : controller_->states) {
    if (!s.clip) continue;
    for (const BoneTrack& track : s.clip->tracks) {
      if (std::any_of(bones.begin(), bones.end(), [&](const BoundBone& b) { return b.name == track.bone; }))
        continue;
      const int old = findBone(track.bone);
      if (old >= 0 && bones_[static_cast<size_t>(old)].transform) {
        bones.push_back(bones_[static_cast<size_t>(old)]);
        continue;
      }
      Transform* t = bone(track.bone);
      if (!t) {
        if (firstTime("bone:" + s.clip->name + "/" + track.bone))
          log::warnf("Animation clip '{}' moves a bone '{}' that '{}' does not have; it is skipped",
                     s.clip->name, track.bone, gameObject().name());
        continue;
      }
      // The rest pose is whatever the transform holds at this moment, so a bone should be bound
      // before other code poses it.
      bones.push_back({track.bone,
                       Ref<Transform>(t),
                       {t->localPosition(), t->localRotation(), t->localScale()},
                       glm::normalize(t->localRotation())});
    }
  }
  bones_ = std::move(bones);
  // These tables are indexed by position in the new bones_, so they can only be built after the
  // swap.
  for (const AnimatorState& s : controller_->states) {
    std::vector<int> map(bones_.size(), -1);
    if (s.clip)
      for (size_t b = 0; b < bones_.size(); ++b)
        for (size_t k = 0; k < s.clip->tracks.size(); ++k)
          if (s.clip->tracks[k].bone == bones_[b].name) {
            map[b] = static_cast<int>(k);
            break;
          }
    tracksByState_.push_back(std::move(map));
  }
}

// Makes a state current from time zero. A fade starts from a snapshot of the bones as they stand,
// so the old state stops playing, and a fade interrupted by another goes on from the blended pose
// without a jump.
void Animator::enter(int state, float fade) {
  if (fade > 0.f) {
    // The snapshot runs parallel to bones_, so the bones must be bound before it is sized.
    if (!bound_) bind();
    fadeFrom_.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
      if (Transform* t = bones_[i].transform.get())
        fadeFrom_[i] = {t->localPosition(), t->localRotation(), t->localScale()};
      else
        fadeFrom_[i] = bones_[i].rest;
    }
  }
  state_ = state;
  stateTime_ = 0.0;
  // Lets an event at exactly time 0 fire, which the step's open start would otherwise exclude.
  freshPlay_ = true;
  fadeTime_ = 0.f;
  fadeDuration_ = fade;
}

// Turns the names in transitions and conditions into indices, so the checks in each frame need no
// string comparisons. The result is reused while the controller's address and its three counts
// stay the same; after renaming something in place, call setController() again.
const Animator::Resolved& Animator::resolved() {
  const AnimatorController& c = *controller_;
  Resolved& r = resolved_;
  if (r.controller == &c && r.states == c.states.size() && r.parameters == c.parameters.size() &&
      r.transitions == c.transitions.size())
    return r;
  r.controller = &c;
  r.states = c.states.size();
  r.parameters = c.parameters.size();
  r.transitions = c.transitions.size();
  r.stateClass.clear();
  // Maps each state to the first one of the same name, so duplicates compare equal: states A, B, A
  // give 0, 1, 0.
  for (const AnimatorState& s : c.states) r.stateClass.push_back(c.stateIndex(s.name));
  r.transitions_.clear();
  r.conditionParameter.clear();
  for (const AnimatorTransition& t : c.transitions) {
    ResolvedTransition rt;
    // An unknown source also gives -1, but only an empty name is treated as any state; the unknown
    // one never equals a current state.
    rt.from = t.from.empty() ? -1 : c.stateIndex(t.from);
    rt.to = c.stateIndex(t.to);
    rt.target = rt.to;
    // All transitions share one flat list of condition indices: with 2 conditions on the first and
    // 3 on the second, they start at 0 and 2.
    rt.firstCondition = r.conditionParameter.size();
    rt.conditionCount = t.conditions.size();
    for (const AnimatorCondition& cond : t.conditions)
      r.conditionParameter.push_back(c.parameterIndex(cond.parameter));
    r.transitions_.push_back(rt);
  }
  return r;
}

// Every condition must hold, so a transition without conditions passes.
bool Animator::conditionsHold(const AnimatorTransition& t, const ResolvedTransition& r) const {
  for (size_t k = 0; k < t.conditions.size(); ++k) {
    const AnimatorCondition& c = t.conditions[k];
    const int i = resolved_.conditionParameter[r.firstCondition + k];
    // A condition on an unknown parameter fails in every mode, IfNot included.
    if (i < 0 || static_cast<size_t>(i) >= parameters_.size()) return false;
    const float v = parameters_[static_cast<size_t>(i)].value;
    switch (c.mode) {
      case AnimatorCondition::Mode::If:
        if (v == 0.f) return false;
        break;
      case AnimatorCondition::Mode::IfNot:
        if (v != 0.f) return false;
        break;
      case AnimatorCondition::Mode::Greater:
        // The negated comparison makes a NaN value fail the condition, here and for Less.
        if (!(v > c.threshold)) return false;
        break;
      case AnimatorCondition::Mode::Less:
        if (!(v < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Takes the first transition in list order whose source, exit time and conditions all fit, and at
// most one per step, so the order of addition sets the priority.
void Animator::takeTransitions() {
  if (!controller_ || state_ < 0) return;
  const Resolved* r = &resolved();
  // A condition list edited after the controller was set: look everything up again.
  for (size_t n = 0; n < controller_->transitions.size(); ++n)
    if (r->transitions_[n].conditionCount != controller_->transitions[n].conditions.size()) {
      resolved_.controller = nullptr;
      r = &resolved();
      break;
    }
  const int current = r->stateClass[static_cast<size_t>(state_)];
  for (size_t n = 0; n < controller_->transitions.size(); ++n) {
    const AnimatorTransition& t = controller_->transitions[n];
    const ResolvedTransition& rt = r->transitions_[n];
    // An any-state transition into the current state is skipped, or it would restart that state
    // each frame while its conditions held. A transition that names its own state as source may
    // still restart it.
    if (t.from.empty() ? rt.to == current : rt.from != current) continue;
    // The time is still that of the previous step, so an exit time reached during one step takes
    // effect in the next.
    if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
    if (!conditionsHold(t, rt)) continue;
    const int target = rt.target;
    if (target < 0) {
      if (firstTime(fmt::format("target:{}/{}", controller_->name, t.to)))
        log::warnf("Animator controller '{}': a transition leads to an unknown state '{}'", controller_->name,
                   t.to);
      continue;
    }
    // Triggers are used up only here, once the transition is certain to be taken; one whose exit
    // time or other conditions do not fit yet leaves them set.
    for (size_t k = 0; k < rt.conditionCount; ++k)
      if (int i = r->conditionParameter[rt.firstCondition + k];
          i >= 0 && static_cast<size_t>(i) < parameters_.size() &&
          parameters_[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
        parameters_[static_cast<size_t>(i)].value = 0.f;
    enter(target, std::max(t.duration, 0.f));
    return;
  }
}

// Appends the events passed in (from, to], measured in unwrapped play time. Leaving out the start
// makes an event on the border of two steps fire once.
void Animator::collectEvents(const AnimationClip& clip, double from, double to,
                             std::vector<std::string>& out) const {
  // A step of no length fires nothing; an event at 0 then waits, because freshPlay_ stays set.
  if (!(to > from)) return;
  const double len = clip.safeLength();
  for (const AnimationEvent& e : clip.events) {
    // An event placed beyond the clip's end fires at the end instead of being lost.
    const double at = std::clamp<double>(e.time, 0.0, len);
    if (!clip.loop) {
      if ((at > from || (freshPlay_ && at == from)) && at <= to) out.push_back(e.name);
      continue;
    }
    // Every loop's occurrence in (from, to]; one at the length fires as each loop ends.
    // A huge step fires a bounded number of times.
    double k = std::ceil((from - at) / len);
    // With length 2, an event at 0.5 and a step from 3.9 to 6.6, k is ceil(1.7) = 2, so 4.5 and
    // 6.5 fire. It is negative only at the very start, for an event at the clip's length.
    if (k < 0) k = 0;
    int fired = 0;
    for (double when = at + k * len; when <= to && fired < 64; when += len) {
      if (when > from || (freshPlay_ && when == from)) {
        out.push_back(e.name);
        ++fired;
      }
    }
  }
}

void Animator::advance(float dt) {
  if (!controller_ || state_ < 0) return;
  if (!bound_) bind();
  // Transitions come before time moves, so a newly entered state receives this whole step and its
  // fade begins in the same frame.
  takeTransitions();
  const AnimatorState& state = controller_->states[static_cast<size_t>(state_)];
  if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
  const float stateSpeed = std::isfinite(state.speed) ? std::max(state.speed, 0.f) : 0.f;
  const double step = static_cast<double>(dt) * speed_ * stateSpeed;
  const double from = stateTime_;
  stateTime_ += step;
  std::vector<std::string> fired;
  if (state.clip) collectEvents(*state.clip, from, stateTime_, fired);
  // Cleared only after time has moved; a paused first frame would otherwise swallow the events at
  // 0.
  if (step > 0.0) freshPlay_ = false;
  // The fade follows the animator's speed but not the state's, so a state with speed 0 still fades
  // in.
  if (fadeDuration_ > 0.f) fadeTime_ = std::min(fadeTime_ + dt * speed_, fadeDuration_);
  // Written before the handlers run, so they see this step's bones; a state started by a handler
  // shows from the next step.
  writePose();
  if (fired.empty()) return;
  // Collected first: a handler may add components or play another state.
  std::vector<Ref<Component>> listeners;
  for (const auto& c : gameObject().components())
    if (dynamic_cast<AnimationEventListener*>(c.get())) listeners.emplace_back(c.get());
  // Each listener is looked up and tested again for each event, since an earlier handler may have
  // disabled it.
  for (const std::string& e : fired)
    for (const Ref<Component>& ref : listeners)
      if (Component* c = ref.get(); c && c->isActiveAndEnabled())
        dynamic_cast<AnimationEventListener*>(c)->OnAnimationEvent(e);
}

// Writes every bound bone, including those the current clip does not move, which get their rest
// pose; otherwise they would keep the last pose of an earlier state.
void Animator::writePose() {
  const AnimationClip* clip = clipOf(state_);
  const std::vector<int>* tracks =
      state_ >= 0 && static_cast<size_t>(state_) < tracksByState_.size() ? &tracksByState_[static_cast<size_t>(state_)] : nullptr;
  const float t = clip ? clip->clipTime(stateTime_) : 0.f;
  // A rebind() during a fade can change the number of bones. The snapshot then no longer lines up,
  // and the new pose is written without blending.
  const bool fading = isInTransition() && fadeFrom_.size() == bones_.size();
  // Share of the new pose: 0.1 seconds into a 0.4 second fade gives 0.25.
  const float w = fading ? fadeTime_ / fadeDuration_ : 1.f;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Transform* bone = bones_[i].transform.get();
    if (!bone) continue;
    // A track index of 0 or more implies a clip, because states without one have only -1 in their
    // table.
    const int k = tracks && i < tracks->size() ? (*tracks)[i] : -1;
    const BoundBone& b = bones_[i];
    if (!fading) {
      // The same writes as below, with the rotation's normalization remembered too.
      if (k < 0) {
        bone->setLocalPosition(b.rest.position);
        bone->setStoredLocalRotation(b.storedRest);
        bone->setLocalScale(b.rest.scale);
        continue;
      }
      const BoneTrack& track = clip->tracks[static_cast<size_t>(k)];
      const auto& e = clip->remembered(static_cast<size_t>(k), t);
      bone->setLocalPosition(track.position.empty() ? b.rest.position : e.position);
      bone->setStoredLocalRotation(track.rotation.empty() ? b.storedRest : e.storedRotation);
      bone->setLocalScale(track.scale.empty() ? b.rest.scale : e.scale);
      continue;
    }
    // A bone the new state does not move blends back to its rest pose.
    BonePose pose = k >= 0 ? clip->sampleRemembered(static_cast<size_t>(k), t, b.rest) : b.rest;
    pose = blend(fadeFrom_[i], pose, w);
    bone->setLocalPosition(pose.position);
    bone->setLocalRotation(pose.rotation);
    bone->setLocalScale(pose.scale);
  }
}

// Scans the components only when their version has changed, which saves a dynamic_cast per
// component each frame.
void Animator::findIkListeners() {
  const GameObject& go = gameObject();
  if (ikListenersFound_ && ikListenersVersion_ == go.componentsVersion()) return;
  ikListeners_.clear();
  for (const auto& c : go.components())
    if (auto* l = dynamic_cast<AnimatorIkListener*>(c.get())) ikListeners_.emplace_back(c.get(), l);
  ikListenersVersion_ = go.componentsVersion();
  ikListenersFound_ = true;
}

void Animator::runIkPass() {
  findIkListeners();
  if (ikListeners_.empty()) return;
  // A copy: a listener may add components. Components are only freed at the end of the frame,
  // so every one listed is still there.
  const auto listeners = ikListeners_;
  // Tested at the moment of the call, because an earlier listener may have disabled this one.
  for (const auto& [c, listener] : listeners)
    if (c->isActiveAndEnabled()) listener->OnAnimatorIK(*this);
}

}  // namespace mb
