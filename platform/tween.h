#pragma once
// Tweens: short animations of a value towards an end over a duration (pop-ins, punches,
// fades, count-ups), advanced once per frame by the engine's TweenManager.
//
//   engine.tweens().scale(t, 1.2f, 0.15f).setEase(Ease::OutBack).setLoops(2, LoopType::Yoyo)
//       .onComplete([] { ... });
//
// Every tween is tied to a target object and dies silently with it: once the target has
// been destroyed the tween stops at its next update without calling anything back.
// The start value is read when the tween starts (its first update after the delay), so a
// tween made and then configured in the same frame starts from wherever the value is by then.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ease.h"
#include "platform/object.h"

namespace mb {

class Transform;

enum class LoopType {
  Restart,      // every loop plays from the start value to the end value
  Yoyo,         // odd loops play backwards (the ease mirrored in time)
  Incremental,  // every loop carries on from where the last ended, by the same change
};

// Values interface components expose to tweens; the factories below take any Object that
// also implements one of these.
struct AlphaTweenable {
  virtual ~AlphaTweenable() = default;
  virtual float tweenAlpha() const = 0;
  virtual void setTweenAlpha(float alpha) = 0;
};
struct ColorTweenable {
  virtual ~ColorTweenable() = default;
  virtual glm::vec4 tweenColor() const = 0;  // RGBA
  virtual void setTweenColor(const glm::vec4& rgba) = 0;
};
struct FillTweenable {
  virtual ~FillTweenable() = default;
  virtual float tweenFill() const = 0;  // 0..1
  virtual void setTweenFill(float amount) = 0;
};
struct SliderTweenable {
  virtual ~SliderTweenable() = default;
  virtual float tweenSliderValue() const = 0;
  virtual void setTweenSliderValue(float value) = 0;
};

template <class T, class Interface>
concept TweenableAs = std::derived_from<T, Object> && std::derived_from<T, Interface>;

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
                     std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4>;

// Moves a tween's value: reads the start when the tween starts, then writes the value for
// each eased progress (`loops` whole changes already added by incremental loops).
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  virtual void capture(bool relative) = 0;
  virtual void apply(float eased, int64_t loops) = 0;
};

// What stays readable through a handle after the manager has dropped its tween.
struct TweenStatus {
  bool complete = false;
};

// One running tween, owned by the TweenManager; callers reach it through a TweenHandle.
class Tween {
 public:
  Tween(const Object* target, float duration, std::unique_ptr<TweenDriver> driver, Ease ease);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- set-up (before the start where it matters)
  void setEase(Ease ease);
  // Waits before the first loop only; ignored (logged) once the tween has started.
  void setDelay(float seconds);
  // Total number of plays, -1 for endless; a Yoyo with 2 loops goes there and back.
  void setLoops(int loops, LoopType type);
  // true: advances on unscaled time (interface fades while the game is paused).
  void setUpdate(bool unscaled) { unscaled_ = unscaled; }
  // The end is an offset from the start value; ignored (logged) once the tween has started.
  void setRelative(bool relative);
  void setId(std::string id) { id_ = std::move(id); }
  void onComplete(std::function<void()> f);
  void onUpdate(std::function<void()> f);       // every frame the tween advances
  void onStepComplete(std::function<void()> f);  // at the end of every loop

  // --- queries
  const Object* target() const { return target_; }
  // The object a component target sits on (the target itself otherwise).
  const Object* owner() const { return owner_; }
  const std::string& id() const { return id_; }
  bool unscaled() const { return unscaled_; }
  bool isActive() const { return !dead_; }
  bool isPlaying() const { return !dead_ && playing_; }
  bool isComplete() const { return status_->complete; }
  // Share of the whole play (all loops; the current loop for endless ones), or of the
  // current loop only; 0 before the start, 1 once complete.
  float elapsedPercentage(bool includeLoops = true) const;
  int64_t completedLoops() const { return completedLoops_; }
  const std::shared_ptr<const TweenStatus>& status() const { return statusView_; }

  // --- control
  // Stops where it is; with `complete`, finishes first (final value, onComplete).
  void kill(bool complete = false);
  // Jumps to the final value (the end of the last loop, which for a Yoyo with an even
  // number of loops is the start) and calls onComplete once. An endless tween treats its
  // current loop as the last: it ends where that loop was heading.
  void complete();
  void pause() { playing_ = false; }
  void play() { playing_ = true; }
  // Back to the start value, delay included, and playing.
  void restart();

  // Called by the manager once per frame with the time for this tween's clock.
  void advance(float dt);

 private:
  struct Callback {
    std::function<void()> fn;
    bool replaced = false;  // set anew while it was running
  };
  void set(Callback& slot, std::function<void()> f);
  // Runs a callback; false when the tween must not go on (killed, finished, target gone).
  bool fire(Callback& slot);
  bool targetAlive() const { return !life_ || life_->alive; }
  bool running() const { return !dead_ && targetAlive(); }
  void die() { dead_ = true; }
  void begin();
  void seek(bool finished);
  void finish();

  const Object* target_;
  const Object* owner_;
  std::shared_ptr<const Lifeline> life_;  // empty for a tween without a target
  std::unique_ptr<TweenDriver> driver_;
  std::shared_ptr<TweenStatus> status_;
  std::shared_ptr<const TweenStatus> statusView_;
  std::string id_;
  Ease ease_;
  LoopType loopType_ = LoopType::Restart;
  int loops_ = 1;  // -1: endless
  float duration_;
  float delay_ = 0.f;
  double delayLeft_ = 0.0;
  double elapsed_ = 0.0;  // since the start, delay excluded
  int64_t completedLoops_ = 0;
  uint32_t restarts_ = 0;
  bool unscaled_ = false;
  bool relative_ = false;
  bool started_ = false;
  bool playing_ = true;
  bool dead_ = false;
  Callback onComplete_, onUpdate_, onStepComplete_;
};

// A weak handle to a tween: every call on a tween that has finished or been killed, or on
// an empty handle, does nothing (queries read false / 0; isComplete stays readable).
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& setEase(Ease ease);
  TweenHandle& setDelay(float seconds);
  TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& setUpdate(bool unscaled);
  TweenHandle& setRelative(bool relative = true);
  TweenHandle& setId(std::string id);
  TweenHandle& onComplete(std::function<void()> f);
  TweenHandle& onUpdate(std::function<void()> f);
  TweenHandle& onStepComplete(std::function<void()> f);

  bool isActive() const;
  bool isPlaying() const;
  bool isComplete() const { return status_ && status_->complete; }
  float elapsedPercentage(bool includeLoops = true) const;
  explicit operator bool() const { return isActive(); }

  void kill(bool complete = false);
  void complete();
  void pause();
  void play();
  void restart();

 private:
  friend class TweenManager;
  explicit TweenHandle(const std::shared_ptr<Tween>& tween)
      : tween_(tween), status_(tween->status()) {}
  // The tween while it is active; the lock keeps it alive through its own callbacks.
  std::shared_ptr<Tween> live() const;

  std::weak_ptr<Tween> tween_;
  std::shared_ptr<const TweenStatus> status_;
};

class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every tween that existed before this call; tweens made meanwhile (from
  // callbacks) wait for the next frame. Dead tweens are dropped at the end.
  void update(float scaledDt, float unscaledDt);

  // --- generic values through a getter and a setter
  template <TweenValue T>
  TweenHandle to(const Object* target, std::type_identity_t<std::function<T()>> get,
                 std::type_identity_t<std::function<void(T)>> set, T end, float duration);
  // From a fixed start (count-ups): `set` gets every value from `from` to `to`.
  TweenHandle value(const Object* target, float from, float to, float duration,
                    std::function<void(float)> set);

  // --- transforms. Rotations take euler angles in degrees: an absolute one turns the
  // shortest way to that orientation (a whole turn is no turn), a relative one turns by the
  // angles about the object's own axes (a relative {0, 0, 360} spins once).
  TweenHandle move(Transform& t, glm::vec3 end, float duration);
  TweenHandle localMove(Transform& t, glm::vec3 end, float duration);
  TweenHandle moveX(Transform& t, float end, float duration);
  TweenHandle moveY(Transform& t, float end, float duration);
  TweenHandle moveZ(Transform& t, float end, float duration);
  TweenHandle localMoveX(Transform& t, float end, float duration);
  TweenHandle localMoveY(Transform& t, float end, float duration);
  TweenHandle localMoveZ(Transform& t, float end, float duration);
  TweenHandle rotate(Transform& t, glm::vec3 endEulerDegrees, float duration);
  TweenHandle localRotate(Transform& t, glm::vec3 endEulerDegrees, float duration);
  TweenHandle scale(Transform& t, glm::vec3 end, float duration);  // local scale
  TweenHandle scale(Transform& t, float uniformEnd, float duration);

  // Random offsets around the start (local values) that decay to nothing and end exactly
  // on it, drawn from the engine's generator. `vibrato`: swings per second; `randomness`:
  // how far in degrees (0..180) each swing may turn away from straight back. Axes with a
  // zero strength stay still.
  TweenHandle shakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                            float randomness = 90.f);
  TweenHandle shakeRotation(Transform& t, float duration, glm::vec3 strengthDegrees,
                            int vibrato = 10, float randomness = 90.f);
  TweenHandle shakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                         float randomness = 90.f);
  // Out by `punch`, then swinging back and forth (`vibrato` swings, each back-swing
  // `elasticity` 0..1 as far as the one before) to end exactly at the start.
  TweenHandle punchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);
  TweenHandle punchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);
  TweenHandle punchRotation(Transform& t, glm::vec3 punchDegrees, float duration,
                            int vibrato = 10, float elasticity = 1.f);

  // --- interface values (alpha and fill stay within 0..1)
  template <TweenableAs<AlphaTweenable> T>
  TweenHandle fade(T& target, float endAlpha, float duration) {
    return fadeOn(target, target, endAlpha, duration);
  }
  template <TweenableAs<ColorTweenable> T>
  TweenHandle color(T& target, glm::vec4 endRgba, float duration) {
    return colorOn(target, target, endRgba, duration);
  }
  template <TweenableAs<FillTweenable> T>
  TweenHandle fill(T& target, float endAmount, float duration) {
    return fillOn(target, target, endAmount, duration);
  }
  template <TweenableAs<SliderTweenable> T>
  TweenHandle slider(T& target, float endValue, float duration) {
    return sliderOn(target, target, endValue, duration);
  }

  // --- by target. A GameObject also covers the tweens on its components (its
  // Transform's among them); a component covers only its own. Each returns the number of
  // tweens it reached.
  int kill(const Object* target, bool complete = false);
  int complete(const Object* target);
  int pause(const Object* target);
  int play(const Object* target);
  bool isTweening(const Object* target) const;

  // --- by id (setId)
  int killById(std::string_view id, bool complete = false);
  int completeById(std::string_view id);
  int pauseById(std::string_view id);
  int playById(std::string_view id);
  bool isTweeningById(std::string_view id) const;

  int killAll(bool complete = false);
  // Tweens still active (killed or finished ones are not counted, even before removal).
  int count() const;

 private:
  // Takes ownership of a new tween; an empty handle (logged) for a bad duration.
  TweenHandle add(const Object* target, float duration, std::unique_ptr<TweenDriver> driver,
                  const char* what);
  template <TweenValue T>
  TweenHandle lerp(const Object* target, std::function<T()> get, std::function<void(T)> set,
                   T end, float duration, const char* what);
  TweenHandle fadeOn(const Object& target, AlphaTweenable& value, float end, float duration);
  TweenHandle colorOn(const Object& target, ColorTweenable& value, glm::vec4 end,
                      float duration);
  TweenHandle fillOn(const Object& target, FillTweenable& value, float end, float duration);
  TweenHandle sliderOn(const Object& target, SliderTweenable& value, float end,
                       float duration);
  TweenHandle moveAxis(Transform& t, int axis, bool local, float end, float duration);
  TweenHandle rotation(Transform& t, bool local, glm::vec3 endEulerDegrees, float duration);
  TweenHandle shake(Transform& t, int kind, float duration, glm::vec3 strength, int vibrato,
                    float randomness);
  TweenHandle punch(Transform& t, int kind, glm::vec3 punch, float duration, int vibrato,
                    float elasticity);

  // Runs `op` on every tween matching `match` that existed when the call began.
  int each(const std::function<bool(const Tween&)>& match,
           const std::function<void(Tween&)>& op);
  void purge();

  std::vector<std::shared_ptr<Tween>> tweens_;
  int busy_ = 0;  // nested walks over tweens_; removal waits until the outermost ends
};

}  // namespace mb
