#include "platform/time.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace mb {

void Time::setTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.f) {
    log::errorf("Time scale {} refused: it must be a finite value of at least 0", scale);
    return;
  }
  timeScale_ = scale;
}

void Time::beginFrame(float unscaledDt) {
  unscaledDt = std::max(0.f, unscaledDt);
  unscaledDeltaTime_ = unscaledDt;
  unscaledTime_ += unscaledDt;
  deltaTime_ = std::min(unscaledDt, maximumDeltaTime) * timeScale_;
  time_ += deltaTime_;
  fixedTime_ = time_;
  ++frameCount_;
}

namespace {

using ClockDuration = std::chrono::system_clock::duration;

// Only for |seconds| well inside the clock's range: a double too large for the count of ticks
// would be undefined behaviour.
ClockDuration ticks(double seconds) {
  return std::chrono::duration_cast<ClockDuration>(std::chrono::duration<double>(seconds));
}

// Offsets up to this many seconds convert to ticks with room to spare (the limit is ~9.2e9).
constexpr double kExactOffsetSeconds = 8e9;

}  // namespace

WallClock::time_point WallClock::base() const {
  if (pinned_) return pinnedAt_;
  if (following_) return followedFrom_ + ticks(followedSeconds_);
  return std::chrono::system_clock::now();
}

double WallClock::movedSeconds() const {
  return std::chrono::duration<double>(base().time_since_epoch()).count() + offsetSeconds_;
}

WallClock::time_point WallClock::now() const {
  const time_point from = base();
  const double moved = std::chrono::duration<double>(from.time_since_epoch()).count() + offsetSeconds_;
  if (!(moved > kEarliestSeconds)) return time_point(ticks(kEarliestSeconds));
  if (!(moved < kLatestSeconds)) return time_point(ticks(kLatestSeconds));
  // Inside the range the sum fits the count, and adding ticks keeps the base's full precision.
  if (std::fabs(offsetSeconds_) < kExactOffsetSeconds) return from + ticks(offsetSeconds_);
  return time_point(ticks(moved));
}

bool WallClock::advance(double seconds, std::string& why) {
  if (!std::isfinite(seconds)) {
    why = "the move must be a finite number of seconds";
    return false;
  }
  if (std::fabs(seconds) > kMaxMoveSeconds) {
    why = "a move goes at most 100 years (3155760000 seconds) either way";
    return false;
  }
  const double target = movedSeconds() + seconds;
  if (!(target >= kEarliestSeconds && target <= kLatestSeconds)) {
    why = "the date would leave the clock's range, 1970-01-01 to 2200-01-01 (UTC)";
    return false;
  }
  offsetSeconds_ += seconds;
  return true;
}

bool WallClock::advance(double seconds) {
  std::string why;
  if (advance(seconds, why)) return true;
  log::errorf("Wall clock not moved by {} s: {}", seconds, why);
  return false;
}

double WallClock::nowSeconds() const {
  return std::chrono::duration<double>(now().time_since_epoch()).count();
}

std::tm WallClock::localNow() const {
  const std::time_t t = std::chrono::system_clock::to_time_t(now());
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::string WallClock::localNowText() const {
  const std::tm tm = localNow();
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

void WallClock::followFrames() {
  if (following_) return;
  following_ = true;
  followedFrom_ = std::chrono::system_clock::now();
  followedSeconds_ = 0.0;
}

void WallClock::tick(double unscaledSeconds) {
  // A run of frames never goes past what the clock can show: the sum stays far below the range.
  if (following_ && std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0 &&
      followedSeconds_ + unscaledSeconds < kMaxMoveSeconds)
    followedSeconds_ += unscaledSeconds;
}

void WallClock::pin(time_point at) {
  pinned_ = true;
  pinnedAt_ = at;
  offsetSeconds_ = 0.0;
}

void Scheduler::invoke(const Object* owner, std::string_view name, float delay, Action action) {
  auto call = std::make_shared<Call>();
  call->seq = ++seq_;
  call->owner = owner;
  if (owner) call->life = owner->lifeline();
  call->name = name;
  call->due = now_ + std::max(0.f, delay);
  call->action = std::move(action);
  calls_.push_back(std::move(call));
}

void Scheduler::invokeRepeating(const Object* owner, std::string_view name, float delay,
                                float period, Action action) {
  if (!(period > 0.f)) {
    log::errorf("Repeating call '{}' refused: its period {} must be above 0", name, period);
    return;
  }
  invoke(owner, name, delay, std::move(action));
  calls_.back()->period = period;
}

void Scheduler::cancel(const Object* owner, std::string_view name) {
  for (auto& c : calls_)
    if (c->owner == owner && c->name == name) c->cancelled = true;
}

void Scheduler::cancelAll(const Object* owner) {
  for (auto& c : calls_)
    if (c->owner == owner) c->cancelled = true;
}

bool Scheduler::isInvoking(const Object* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
    return !c->cancelled && c->owner == owner && c->name == name && ownerAlive(*c);
  });
}

bool Scheduler::isInvoking(const Object* owner) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
    return !c->cancelled && c->owner == owner && ownerAlive(*c);
  });
}

size_t Scheduler::pending() const {
  return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const auto& c) {
    return !c->cancelled && ownerAlive(*c);
  }));
}

void Scheduler::advance(double now) {
  now_ = std::max(now_, now);
  // Only calls that exist now take part; each one may fire several times when its
  // period is shorter than the step, always in due order across all calls.
  const uint64_t lastSeq = seq_;
  for (;;) {
    std::shared_ptr<Call> next;
    for (auto& c : calls_) {
      if (c->cancelled || c->seq > lastSeq || c->due > now_) continue;
      if (!next || c->due < next->due || (c->due == next->due && c->seq < next->seq)) next = c;
    }
    if (!next) break;
    if (!ownerAlive(*next)) {
      next->cancelled = true;
      continue;
    }
    if (next->period > 0.0)
      next->due += next->period;
    else
      next->cancelled = true;
    // Copy: the action may cancel or re-schedule its own call.
    Action action = next->action;
    action();
  }
  std::erase_if(calls_, [&](const auto& c) { return c->cancelled || !ownerAlive(*c); });
}

void Scheduler::clear() { calls_.clear(); }

}  // namespace mb
