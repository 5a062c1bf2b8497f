#pragma once
// Game time, the wall clock, and delayed / repeating calls by operation name.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace mb {

// Frame and game time. Game time advances by the frame time times the time scale;
// unscaled time follows the frame time alone.
class Time {
 public:
  static constexpr float fixedDeltaTime = 0.02f;   // fixed steps at 50 Hz of game time
  static constexpr float maximumDeltaTime = 1.f / 3.f;  // a long stall never counts as more

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  // Game time at the start of the fixed step being run (equals time() outside of fixed steps).
  double fixedTime() const { return fixedTime_; }
  int64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  // Negative or non-finite scales are refused (logged); 0 pauses game time.
  void setTimeScale(float scale);

  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Called by the engine at the start of each frame with the real frame duration.
  void beginFrame(float unscaledDt);
  // Called by the engine around each fixed step.
  void setFixedTime(double t) { fixedTime_ = t; }

 private:
  float deltaTime_ = 0.f;
  float unscaledDeltaTime_ = 0.f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  int64_t frameCount_ = 0;
  float timeScale_ = 1.f;
  int targetFrameRate_ = -1;
};

// The device's date and time. Tests and scripts can move it forward or back without
// touching the system clock; everything that compares real dates reads it here.
class WallClock {
 public:
  using time_point = std::chrono::system_clock::time_point;

  time_point now() const;
  // Seconds since the Unix epoch, moved by the offset.
  double nowSeconds() const;
  std::tm localNow() const;
  // "YYYY-MM-DD HH:MM:SS" in local time.
  std::string localNowText() const;

  // The dates the clock shows: from the Unix epoch to 2200-01-01 00:00:00 UTC, well inside what
  // the system clock's count of nanoseconds holds (about 1678 to 2262). A base date outside them
  // (a pinned or a strange system clock) reads as the nearest end.
  static constexpr double kEarliestSeconds = 0.0;
  static constexpr double kLatestSeconds = 7'258'118'400.0;
  // One move goes at most 100 years of 365.25 days either way.
  static constexpr double kMaxMoveSeconds = 3'155'760'000.0;

  // Moves the clock by `seconds`. Refused, with the clock unchanged, for a non-finite move, one
  // of more than kMaxMoveSeconds, or one that would take the date out of the range above: false
  // with the reason in `why`, or (without `why`) with one log line.
  bool advance(double seconds, std::string& why);
  bool advance(double seconds);
  double offset() const { return offsetSeconds_; }
  // Pins the clock to a fixed moment (tests); unpin() returns to the system clock plus offset.
  void pin(time_point at);
  void unpin() { pinned_ = false; }
  // From now on the clock runs with the frames instead of the system clock: it starts at the
  // system's date and time and moves on by each frame's real duration as the engine reports it
  // (tick). Headless and offscreen runs, whose frames are a fixed 1/60 s however long they take
  // to compute, read their timers this way, so a run replays the same whatever the machine.
  void followFrames();
  bool followsFrames() const { return following_; }
  void tick(double unscaledSeconds);

 private:
  time_point base() const;
  // Seconds since the epoch of the base moved by the offset, before keeping it in range.
  double movedSeconds() const;

  double offsetSeconds_ = 0.0;
  bool pinned_ = false;
  time_point pinnedAt_{};
  bool following_ = false;
  time_point followedFrom_{};
  double followedSeconds_ = 0.0;  // frame time run since followFrames
};

// Delayed and repeating calls, on game time, each under an operation name and an owner.
// A call whose owner has been destroyed is dropped without running.
class Scheduler {
 public:
  using Action = std::function<void()>;

  void invoke(const Object* owner, std::string_view name, float delay, Action action);
  // First call after `delay`, then every `period` seconds; periods not above 0 are refused.
  void invokeRepeating(const Object* owner, std::string_view name, float delay, float period,
                       Action action);
  void cancel(const Object* owner, std::string_view name);
  void cancelAll(const Object* owner);
  bool isInvoking(const Object* owner, std::string_view name) const;
  bool isInvoking(const Object* owner) const;
  size_t pending() const;

  // Runs every call due at or before `now`, in order of due time (then of scheduling).
  // Calls scheduled while running wait for a later advance, even with a zero delay.
  void advance(double now);
  double now() const { return now_; }
  void clear();

 private:
  struct Call {
    uint64_t seq = 0;
    const Object* owner = nullptr;
    std::shared_ptr<const Lifeline> life;  // empty for owner-less calls
    std::string name;
    double due = 0.0;
    double period = 0.0;  // 0: one-shot
    Action action;
    bool cancelled = false;
  };
  bool ownerAlive(const Call& c) const { return !c.owner || (c.life && c.life->alive); }

  std::vector<std::shared_ptr<Call>> calls_;
  double now_ = 0.0;
  uint64_t seq_ = 0;
};

}  // namespace mb
