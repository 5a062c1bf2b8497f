/*
 * Advances values towards an end over time and reports progress through callbacks. The manager
 * holds the tweens, and each frame its update passes every one the scaled or unscaled frame time;
 * the tween turns that into a loop number and an eased progress, and its driver writes the value.
 * Handles hold only a weak reference plus a small shared status, so they can outlive the tween.
 * Callbacks may kill, restart or add tweens in the middle of a walk: dead tweens are therefore
 * only flagged, and leave the list once the outermost walk has ended.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween_drivers.h"

namespace mb {

namespace {

// A frame sum a hair short of a loop's end (float frame times) still counts as reaching it.
double slack(double duration) { return std::min(1e-5, duration * 1e-3); }

// Maps a component to the game object it sits on, so that a call by game object also reaches
// tweens on its components. It is worked out once, at construction, while the target is still
// there to be asked.
const Object* ownerOf(const Object* target) {
  if (const auto* c = dynamic_cast<const Component*>(target)) return &c->gameObject();
  return target;
}

template <class T>
bool finite(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return std::isfinite(v);
  } else {
    for (int i = 0; i < T::length(); ++i)
      if (!std::isfinite(v[i])) return false;
    return true;
  }
}

}  // namespace

// ---------------------------------------------------------------- Tween

Tween::Tween(const Object* target, float duration, std::unique_ptr<TweenDriver> driver, Ease ease)
    : target_(target), owner_(ownerOf(target)), life_(target ? target->lifeline() : nullptr),
      driver_(std::move(driver)), status_(std::make_shared<TweenStatus>()),
      statusView_(status_), ease_(ease), duration_(std::max(0.f, duration)) {}

// May be called at any time: the ease is looked up again at each write, so a change during play
// shows from the next value on.
void Tween::setEase(Ease ease) {
  if (!isKnown(ease)) {
    log::errorf("Tween ease {} is not a known curve; it will ease linearly",
                static_cast<int>(ease));
  }
  ease_ = ease;
}

void Tween::setDelay(float seconds) {
  if (started_) {
    log::warn("Tween delay set after the tween started; it only applies before the start");
    return;
  }
  if (!std::isfinite(seconds) || seconds < 0.f) {
    log::errorf("Tween delay {} refused: it must be a finite number of seconds of at least 0",
                seconds);
    // A refused delay also replaces one set earlier, leaving the tween with no wait at all.
    seconds = 0.f;
  }
  // One copy is counted down by advance; the other is kept so that restart can wait again.
  delay_ = delayLeft_ = seconds;
}

void Tween::setLoops(int loops, LoopType type) {
  if (loops == 0 || loops < -1) {
    log::errorf("Tween loops {} refused: use a count of at least 1, or -1 for endless; it "
                "plays once",
                loops);
    loops = 1;
  }
  // A tween without a duration plays all its loops in one step, taking the loop count as the
  // number reached, so -1 would leave it without a last loop to end on.
  if (loops == -1 && duration_ <= 0.f) {
    log::error("A tween without a duration cannot loop endlessly; it plays once");
    loops = 1;
  }
  loops_ = loops;
  loopType_ = type;
}

void Tween::setRelative(bool relative) {
  if (started_) {
    log::warn("Tween set relative after the tween started; its end stays as it was");
    return;
  }
  relative_ = relative;
}

// The flag tells a running fire that the slot was set anew, even to an empty function, so the old
// callback is not put back over it.
void Tween::set(Callback& slot, std::function<void()> f) {
  slot.fn = std::move(f);
  slot.replaced = true;
}

void Tween::onComplete(std::function<void()> f) { set(onComplete_, std::move(f)); }
void Tween::onUpdate(std::function<void()> f) { set(onUpdate_, std::move(f)); }
void Tween::onStepComplete(std::function<void()> f) { set(onStepComplete_, std::move(f)); }

bool Tween::fire(Callback& slot) {
  if (!targetAlive()) {
    die();
    return false;
  }
  // Finishing marks the tween dead before its completion callback runs, so that one slot must
  // still fire; the others stay silent after death.
  if (dead_ && &slot != &onComplete_) return false;
  if (slot.fn) {
    // Held outside the slot while it runs, so that it may set a new callback in its place.
    std::function<void()> fn = std::move(slot.fn);
    // A moved-from std::function is in an unspecified state, so the slot is emptied explicitly.
    slot.fn = nullptr;
    slot.replaced = false;
    fn();
    if (!slot.replaced) slot.fn = std::move(fn);
  }
  return running();
}

// With a duration of 2, 3 loops and 5 seconds elapsed, the whole play reads 5/6, about 0.83, while
// the current loop reads (5 - 4) / 2 = 0.5. Endless tweens have no total and fall through to the
// current loop.
float Tween::elapsedPercentage(bool includeLoops) const {
  if (status_->complete) return 1.f;
  if (!started_) return 0.f;
  if (duration_ <= 0.f) return 0.f;
  if (includeLoops && loops_ > 0)
    return static_cast<float>(std::clamp(elapsed_ / (double(duration_) * loops_), 0.0, 1.0));
  const double intoLoop = elapsed_ - double(duration_) * static_cast<double>(completedLoops_);
  return static_cast<float>(std::clamp(intoLoop / duration_, 0.0, 1.0));
}

// Without `complete` the value stays as last written and no callback runs.
void Tween::kill(bool complete) {
  if (dead_) return;
  if (complete) this->complete();
  die();
}

void Tween::complete() {
  if (dead_) return;
  if (!targetAlive()) return die();
  // A tween still waiting out its delay has not read its start yet; the driver must capture it
  // before the final value is written.
  if (!started_) begin();
  // An endless tween ends with the loop it is in.
  if (loops_ < 0) loops_ = static_cast<int>(std::min<int64_t>(completedLoops_ + 1, INT32_MAX));
  // The remaining loops are skipped over, so neither the update nor the step callbacks run for
  // them.
  completedLoops_ = loops_;
  seek(true);
  finish();
}

void Tween::restart() {
  if (dead_) return;
  // Lets an advance that is in the middle of its callbacks notice the restart and stop, instead of
  // reporting loops of the earlier run.
  ++restarts_;
  elapsed_ = 0.0;
  completedLoops_ = 0;
  delayLeft_ = delay_;
  playing_ = true;
  // The start captured the first time is kept, not read again, and is written back at once, before
  // any delay runs. A tween that never started has nothing to write back.
  if (started_ && targetAlive()) seek(false);
}

// Runs once per tween, as both callers check started_ first. The relative flag is consumed here,
// which is why later changes to it are refused.
void Tween::begin() {
  started_ = true;
  driver_->capture(relative_);
}

// Writes the value for the current time (or the final one).
void Tween::seek(bool finished) {
  if (!targetAlive()) return die();
  int64_t loop;
  float t;
  if (finished) {
    // Loops count from 0, so a Yoyo of 2 ends on loop 1, which is odd and plays backwards: its
    // final progress is evaluated at 1 - 1 = 0, the start value.
    loop = loops_ - 1;
    t = 1.f;
  } else {
    loop = completedLoops_;
    // With a duration of 0.5, 1.2 seconds elapsed and 2 loops completed, 0.2 seconds lie in the
    // current loop, giving t = 0.4.
    const double intoLoop = elapsed_ - double(duration_) * static_cast<double>(loop);
    t = duration_ > 0.f ? static_cast<float>(std::clamp(intoLoop / duration_, 0.0, 1.0)) : 0.f;
  }
  const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  const float eased = backwards ? evaluate(ease_, 1.f - t) : evaluate(ease_, t);
  driver_->apply(eased, loopType_ == LoopType::Incremental ? loop : 0);
}

// The order matters: the status is set first so the callback already reads the tween as complete,
// and the tween is dead before the callback runs, so a kill, complete or restart from inside it
// does nothing and completion is reported once.
void Tween::finish() {
  status_->complete = true;
  die();
  fire(onComplete_);
  // Frees whatever the callback captured, including a replacement set while it ran.
  onComplete_.fn = nullptr;
}

void Tween::advance(float dt) {
  if (dead_) return;
  // Checked before the pause, so a paused tween also dies with its target.
  if (!targetAlive()) return die();
  if (!playing_) return;
  if (delayLeft_ > 0.0) {
    delayLeft_ -= dt;
    if (delayLeft_ > slack(delay_)) return;
    // Time beyond the delay goes into the first loop: a delay of 0.1 with frames of 0.04 leaves
    // -0.02 after the third, so the tween starts with 0.02 already played.
    dt = static_cast<float>(std::max(0.0, -delayLeft_));
    delayLeft_ = 0.0;
  }
  if (!started_) begin();

  bool finished;
  int64_t reached;
  if (duration_ <= 0.f) {
    finished = true;
    reached = loops_;
  } else {
    elapsed_ += dt;
    // With a duration of 0.5, an elapsed time of 1.2 gives 2 loops reached; 0.499995 plus the
    // slack of 0.00001 passes 0.5 and counts as 1.
    reached = static_cast<int64_t>(std::floor((elapsed_ + slack(duration_)) / duration_));
    finished = loops_ > 0 && reached >= loops_;
    if (finished) reached = loops_;
  }

  // The value shows this frame's time; loop ends crossed on the way are reported after.
  const int64_t before = completedLoops_;
  const uint32_t restarts = restarts_;
  // A callback that kills, completes or restarts the tween ends this step.
  const auto carryOn = [&](Callback& slot) { return fire(slot) && restarts_ == restarts; };
  // Seeking within a loop needs the new count to find the time into that loop. A finishing step
  // seeks from the loop total instead, so its count can rise one by one with the step callbacks
  // below.
  completedLoops_ = finished ? before : reached;
  seek(finished);
  if (!carryOn(onUpdate_)) return;
  // One long frame may cross several loop ends, and each gets its own call. A pause from a
  // callback does not cut this short; it holds from the next frame.
  for (int64_t loop = before; loop < reached; ++loop) {
    completedLoops_ = std::max(completedLoops_, loop + 1);
    if (!carryOn(onStepComplete_)) return;
  }
  if (finished) finish();
}

// ---------------------------------------------------------------- TweenHandle

std::shared_ptr<Tween> TweenHandle::live() const {
  // A dead tween can stay in the list until the next purge, so a successful lock alone does not
  // mean it is active.
  auto t = tween_.lock();
  return t && t->isActive() ? t : nullptr;
}

// The setters return the handle even when there is no live tween, so a chain on the empty handle
// of a refused tween runs through harmlessly.
TweenHandle& TweenHandle::setEase(Ease ease) {
  if (auto t = live()) t->setEase(ease);
  return *this;
}
TweenHandle& TweenHandle::setDelay(float seconds) {
  if (auto t = live()) t->setDelay(seconds);
  return *this;
}
TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
  if (auto t = live()) t->setLoops(loops, type);
  return *this;
}
TweenHandle& TweenHandle::setUpdate(bool unscaled) {
  if (auto t = live()) t->setUpdate(unscaled);
  return *this;
}
TweenHandle& TweenHandle::setRelative(bool relative) {
  if (auto t = live()) t->setRelative(relative);
  return *this;
}
TweenHandle& TweenHandle::setId(std::string id) {
  if (auto t = live()) t->setId(std::move(id));
  return *this;
}
TweenHandle& TweenHandle::onComplete(std::function<void()> f) {
  if (auto t = live()) t->onComplete(std::move(f));
  return *this;
}
TweenHandle& TweenHandle::onUpdate(std::function<void()> f) {
  if (auto t = live()) t->onUpdate(std::move(f));
  return *this;
}
TweenHandle& TweenHandle::onStepComplete(std::function<void()> f) {
  if (auto t = live()) t->onStepComplete(std::move(f));
  return *this;
}

bool TweenHandle::isActive() const { return live() != nullptr; }
bool TweenHandle::isPlaying() const {
  auto t = live();
  return t && t->isPlaying();
}
float TweenHandle::elapsedPercentage(bool includeLoops) const {
  if (auto t = live()) return t->elapsedPercentage(includeLoops);
  // Once the tween is gone, the shared status still tells one that completed (1) from one that was
  // killed (0).
  return isComplete() ? 1.f : 0.f;
}

void TweenHandle::kill(bool complete) {
  if (auto t = live()) t->kill(complete);
}
void TweenHandle::complete() {
  if (auto t = live()) t->complete();
}
void TweenHandle::pause() {
  if (auto t = live()) t->pause();
}
void TweenHandle::play() {
  if (auto t = live()) t->play();
}
void TweenHandle::restart() {
  if (auto t = live()) t->restart();
}

// ---------------------------------------------------------------- TweenManager

void TweenManager::update(float scaledDt, float unscaledDt) {
  // A nested update would advance tweens a second time within the same frame, including the one
  // whose callback is running.
  if (busy_ > 0) {
    log::error("Tween update called from inside a tween callback; ignored");
    return;
  }
  // A bad frame time counts as zero, yet the tweens still step: playing ones past their delay call
  // onUpdate, and those without a duration finish.
  if (!std::isfinite(scaledDt) || scaledDt < 0.f) scaledDt = 0.f;
  if (!std::isfinite(unscaledDt) || unscaledDt < 0.f) unscaledDt = 0.f;
  ++busy_;
  // Tweens added by callbacks land past `n` and wait for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // The reference stays valid if a callback adds tweens and the vector reallocates, because the
    // tween itself lives behind a shared pointer and nothing is erased while busy_ is above 0.
    Tween& t = *tweens_[i];
    t.advance(t.unscaled() ? unscaledDt : scaledDt);
  }
  --busy_;
  purge();
}

void TweenManager::purge() {
  if (busy_ > 0) return;
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->isActive(); });
}

TweenHandle TweenManager::add(const Object* target, float duration,
                              std::unique_ptr<TweenDriver> driver, const char* what) {
  // Only non-finite durations are refused; a negative one is clamped to 0 by the tween's
  // constructor.
  if (!std::isfinite(duration)) {
    log::errorf("{} tween refused: its duration {} is not a finite number of seconds", what,
                duration);
    return {};
  }
  auto t = std::make_shared<Tween>(target, duration, std::move(driver), Ease::OutQuad);
  tweens_.push_back(t);
  return TweenHandle(t);
}

template <TweenValue T>
TweenHandle TweenManager::lerp(const Object* target, std::function<T()> get,
                               std::function<void(T)> set, T end, float duration,
                               const char* what) {
  // Calling an empty std::function throws, so both are checked here and not when the tween first
  // runs.
  if (!get || !set) {
    log::errorf("{} tween refused: it needs both a getter and a setter", what);
    return {};
  }
  if (!finite(end)) {
    log::errorf("{} tween refused: its end value is not a finite number", what);
    return {};
  }
  return add(target, duration,
             std::make_unique<tween_detail::LerpDriver<T>>(std::move(get), std::move(set), end),
             what);
}

template <TweenValue T>
TweenHandle TweenManager::to(const Object* target, std::type_identity_t<std::function<T()>> get,
                             std::type_identity_t<std::function<void(T)>> set, T end,
                             float duration) {
  return lerp<T>(target, std::move(get), std::move(set), end, duration, "Value");
}

// The template bodies live in this source file, so each type the TweenValue concept admits must be
// instantiated here for other files to link; a type added there needs a line below.
#define MB_TWEEN_VALUE_TYPE(T)                                                                 \
  template TweenHandle TweenManager::lerp<T>(const Object*, std::function<T()>,                \
                                             std::function<void(T)>, T, float, const char*);   \
  template TweenHandle TweenManager::to<T>(const Object*, std::function<T()>,                  \
                                           std::function<void(T)>, T, float);
MB_TWEEN_VALUE_TYPE(float)
MB_TWEEN_VALUE_TYPE(glm::vec2)
MB_TWEEN_VALUE_TYPE(glm::vec3)
MB_TWEEN_VALUE_TYPE(glm::vec4)
#undef MB_TWEEN_VALUE_TYPE

TweenHandle TweenManager::value(const Object* target, float from, float to, float duration,
                                std::function<void(float)> set) {
  if (!std::isfinite(from)) {
    log::error("Value tween refused: its start value is not a finite number");
    return {};
  }
  // The getter returns the fixed start, so the count begins at `from` whatever the setter's
  // destination holds.
  return this->to<float>(target, [from] { return from; }, std::move(set), to, duration);
}

// Activity is tested on reaching each tween, since a callback run by an earlier `op` may have
// killed a later one. Raising busy_ keeps the indexes steady until the walk ends.
int TweenManager::each(const std::function<bool(const Tween&)>& match,
                       const std::function<void(Tween&)>& op) {
  ++busy_;
  int hits = 0;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.isActive() && match(t)) {
      ++hits;
      op(t);
    }
  }
  --busy_;
  purge();
  return hits;
}

namespace {
// Null matches nothing, so tweens made without a target are not caught by it. The pointers are
// only compared, not followed.
auto byTarget(const Object* target) {
  return [target](const Tween& t) {
    return target && (t.target() == target || t.owner() == target);
  };
}
// An empty id matches nothing, as tweens that were never given one have it too. The view is not
// copied, so the matcher must not outlive the caller's text.
auto byId(std::string_view id) {
  return [id](const Tween& t) { return !id.empty() && t.id() == id; };
}
}  // namespace

int TweenManager::kill(const Object* target, bool complete) {
  return each(byTarget(target), [complete](Tween& t) { t.kill(complete); });
}
int TweenManager::complete(const Object* target) {
  return each(byTarget(target), [](Tween& t) { t.complete(); });
}
int TweenManager::pause(const Object* target) {
  return each(byTarget(target), [](Tween& t) { t.pause(); });
}
int TweenManager::play(const Object* target) {
  return each(byTarget(target), [](Tween& t) { t.play(); });
}
bool TweenManager::isTweening(const Object* target) const {
  const auto match = byTarget(target);
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return t->isActive() && match(*t); });
}

int TweenManager::killById(std::string_view id, bool complete) {
  return each(byId(id), [complete](Tween& t) { t.kill(complete); });
}
int TweenManager::completeById(std::string_view id) {
  return each(byId(id), [](Tween& t) { t.complete(); });
}
int TweenManager::pauseById(std::string_view id) {
  return each(byId(id), [](Tween& t) { t.pause(); });
}
int TweenManager::playById(std::string_view id) {
  return each(byId(id), [](Tween& t) { t.play(); });
}
bool TweenManager::isTweeningById(std::string_view id) const {
  const auto match = byId(id);
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return t->isActive() && match(*t); });
}

// Also reaches tweens with neither target nor id, which the other calls cannot. Tweens created by
// completion callbacks during the walk survive it.
int TweenManager::killAll(bool complete) {
  return each([](const Tween&) { return true; }, [complete](Tween& t) { t.kill(complete); });
}

int TweenManager::count() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& t) { return t->isActive(); }));
}

}  // namespace mb
