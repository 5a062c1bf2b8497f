// The tween factories for transforms (moves, rotations, scales, shakes, punches) and for
// the interface values.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/tween_drivers.h"

namespace mb {

namespace {

// The order matters: shake and punch take these values as a plain int, index kShakeNames and
// kPunchNames with it and cast it back to a Channel.
enum Channel { kPosition, kRotation, kScale };

using Keys = std::vector<glm::vec3>;

// Offsets at evenly spaced times through the tween, eased from one to the next; every
// sample lies between two neighbouring keys, so never beyond the largest of them.
glm::vec3 sample(const Keys& keys, float p) {
  // Needs at least two keys, or the index below would go negative. shakeKeys and punchKeys both
  // give three or more.
  const int segments = static_cast<int>(keys.size()) - 1;
  const float x = std::clamp(p, 0.f, 1.f) * static_cast<float>(segments);
  // The min keeps p = 1 inside the last segment. With 4 segments x is then 4, which would read
  // keys[5]; held at i = 3, f becomes 1 and the result is exactly keys[4].
  const int i = std::min(static_cast<int>(x), segments - 1);
  const float f = x - static_cast<float>(i);
  // The cubic is flat at both ends of a segment, so the offset slows into each key and turns there
  // without a jerk. A quarter of the way through, f = 0.25 gives a weight of 0.156.
  return tween_detail::blend(keys[i], keys[i + 1], f * f * (3.f - 2.f * f));
}

// Looked up on every call, since shakes ask for it when they are captured, not when they are
// created. The fallback is a single static, so successive shakes continue its sequence instead of
// repeating it.
Random& generator() {
  static Random fallback;  // a manager used without an engine still shakes reproducibly
  return Engine::exists() ? Engine::get().random() : fallback;
}

// A random unit direction along the axes `mask` lets through (zero without any).
glm::vec3 direction(Random& rng, const glm::vec3& mask) {
  // Normalizing a zero mask would divide by zero and put NaN into the keys.
  if (mask == glm::vec3(0.f)) return glm::vec3(0.f);
  // Masking can leave almost nothing of a unit vector, as when only x is let through and the draw
  // points along y. Such draws are repeated, a bounded number of times.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const glm::vec3 d = rng.onUnitSphere() * mask;
    const float len = glm::length(d);
    if (len > 1e-3f) return d / len;
  }
  // Still a unit vector within the mask, though no longer random: (1, 1, 0) gives about (0.71,
  // 0.71, 0).
  return glm::normalize(mask);
}

// The first and last keys stay zero, so a shake starts and ends at the captured value. The keys
// between them swing with falling strength.
Keys shakeKeys(Random& rng, glm::vec3 strength, float duration, int vibrato, float randomness) {
  // Vibrato counts swings per second: 10 over 0.5 s gives 5 segments. The minimum of 2 leaves at
  // least one key to swing to, and keeps the divisor of the decay above zero.
  const int segments = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  // Axes without strength take no part in the direction; otherwise part of its unit length would
  // be lost on them and the visible swing would be weaker.
  const glm::vec3 mask(strength.x != 0.f, strength.y != 0.f, strength.z != 0.f);
  // 0 sends each swing straight back, 180 makes each one fully random, and 90 weighs the two
  // equally.
  const float turn = randomness / 180.f;
  Keys keys(segments + 1, glm::vec3(0.f));
  glm::vec3 dir = direction(rng, mask);
  for (int i = 1; i < segments; ++i) {
    // With 5 segments the inner keys get 1, 0.75, 0.5 and 0.25 of the strength, and the last key
    // is zero.
    const float decay = static_cast<float>(segments - i) / static_cast<float>(segments - 1);
    keys[i] = dir * strength * decay;
    // Mostly back across the start, turned away at random by up to `randomness`.
    const glm::vec3 next = -dir * (1.f - turn) + direction(rng, mask) * turn;
    // The two parts can cancel out, for instance at equal weights when the random direction
    // repeats the last one. A fresh direction then avoids normalizing a zero vector.
    dir = glm::length(next) > 1e-3f ? glm::normalize(next) : direction(rng, mask);
  }
  return keys;
}

// Swings to the punch and back past the start in turn, with no randomness. Vibrato 3 with
// elasticity 0.5 gives 0, 1, -1/3, 1/3 and 0 times the punch; elasticity 0 returns to the start
// without passing it.
Keys punchKeys(glm::vec3 punch, int vibrato, float elasticity) {
  const int segments = vibrato + 1;
  Keys keys(segments + 1, glm::vec3(0.f));
  for (int i = 1; i < segments; ++i) {
    const float decay = static_cast<float>(segments - i) / static_cast<float>(segments - 1);
    keys[i] = punch * decay * (i % 2 == 1 ? 1.f : -elasticity);
  }
  return keys;
}

// Adds keyed offsets to a transform's local position, rotation (euler degrees applied on
// top of the start) or scale, as read when the tween starts.
class OffsetDriver final : public TweenDriver {
 public:
  OffsetDriver(Transform& t, Channel channel, std::function<Keys()> makeKeys)
      : t_(t), channel_(channel), makeKeys_(std::move(makeKeys)) {}

  // Reads all three parts of the transform, though apply uses only the one for its channel. The
  // keys are made here too, so each capture of a shake draws a new pattern.
  void capture(bool /*relative: offsets are always around the start*/) override {
    position_ = t_.localPosition();
    rotation_ = t_.localRotation();
    scale_ = t_.localScale();
    keys_ = makeKeys_();
  }
  // Each call sets the start plus an offset instead of adding to the current value, so skipped or
  // repeated steps leave no drift. The loop count is ignored: every loop plays around the same
  // start.
  void apply(float eased, int64_t /*loops*/) override {
    const glm::vec3 offset = sample(keys_, eased);
    switch (channel_) {
      case kPosition: t_.setLocalPosition(position_ + offset); break;
      case kScale: t_.setLocalScale(scale_ + offset); break;
      case kRotation:
        // A zero offset restores the captured rotation itself, without rounding from a
        // multiplication. Otherwise the offset goes on the right, which turns the object about its
        // own axes.
        t_.setLocalRotation(offset == glm::vec3(0.f) ? rotation_
                                                     : rotation_ * quatFromEuler(offset));
        break;
    }
  }

 private:
  // Held by reference, so the transform must outlive every call to this driver.
  Transform& t_;
  Channel channel_;
  std::function<Keys()> makeKeys_;
  Keys keys_;
  glm::vec3 position_{0.f}, scale_{1.f};
  glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
};

// Absolute: the shortest way from the start orientation to the end one. Relative: turns
// by the euler offset about the object's own axes, so a whole turn (or more) is a spin.
class RotationDriver final : public TweenDriver {
 public:
  RotationDriver(Transform& t, bool local, glm::vec3 endEulerDegrees)
      : t_(t), local_(local), end_(endEulerDegrees) {}

  void capture(bool relative) override {
    relative_ = relative;
    start_ = local_ ? t_.localRotation() : t_.rotation();
    endRotation_ = quatFromEuler(end_);
  }
  void apply(float eased, int64_t loops) override {
    // Completed loops carry the rotation onwards: 2 loops and 0.25 give p = 2.25, which for a
    // relative 90 degrees is 202.5. The angles are scaled before the conversion because a
    // quaternion cannot tell a whole turn from none.
    const float p = static_cast<float>(loops) + eased;
    const glm::quat q = relative_ ? start_ * quatFromEuler(end_ * p)
                                  : glm::slerp(start_, endRotation_, p);
    // Writes in the space that capture read from; mixing the two would make a child of a rotated
    // parent jump.
    local_ ? t_.setLocalRotation(q) : t_.setRotation(q);
  }

 private:
  Transform& t_;
  bool local_;
  bool relative_ = false;
  glm::vec3 end_;
  glm::quat start_{1.f, 0.f, 0.f, 0.f}, endRotation_{1.f, 0.f, 0.f, 0.f};
};

bool finiteVec(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int checkedVibrato(int vibrato, const char* what) {
  if (vibrato >= 1) return vibrato;
  log::errorf("{} vibrato {} refused: it must be at least 1; using 1", what, vibrato);
  return 1;
}

// NaN fails both comparisons and so reaches the fallback, as clamp could not bring it into range.
// Infinities go to the nearer bound: for a shake's randomness, infinity becomes 180 and NaN
// becomes 90.
float checkedUnit(float v, float lo, float hi, float fallback, const char* what,
                  const char* name) {
  if (v >= lo && v <= hi) return v;
  const float used = std::isnan(v) ? fallback : std::clamp(v, lo, hi);
  log::errorf("{} {} {} is outside {}..{}; using {}", what, name, v, lo, hi, used);
  return used;
}

constexpr const char* kShakeNames[] = {"Position shake", "Rotation shake", "Scale shake"};
constexpr const char* kPunchNames[] = {"Position punch", "Rotation punch", "Scale punch"};

}  // namespace

// ---------------------------------------------------------------- moves, rotations, scales

TweenHandle TweenManager::move(Transform& t, glm::vec3 end, float duration) {
  // Both lambdas hold `t` by reference, so it must stay alive as long as the tween can call them.
  return lerp<glm::vec3>(
      &t, [&t] { return t.position(); }, [&t](glm::vec3 p) { t.setPosition(p); }, end,
      duration, "Move");
}

TweenHandle TweenManager::localMove(Transform& t, glm::vec3 end, float duration) {
  return lerp<glm::vec3>(
      &t, [&t] { return t.localPosition(); }, [&t](glm::vec3 p) { t.setLocalPosition(p); },
      end, duration, "Move");
}

TweenHandle TweenManager::moveAxis(Transform& t, int axis, bool local, float end,
                                   float duration) {
  // Only the one axis is driven; the others stay free for anything else to move.
  auto get = [&t, local] { return local ? t.localPosition() : t.position(); };
  // `axis` indexes the vector unchecked and must be 0, 1 or 2.
  return lerp<float>(
      &t, [get, axis] { return get()[axis]; },
      [&t, get, axis, local](float v) {
        // The position is read again at every step and only one component replaced, so a moveX and
        // a moveY can run together on one transform.
        glm::vec3 p = get();
        p[axis] = v;
        local ? t.setLocalPosition(p) : t.setPosition(p);
      },
      end, duration, "Move");
}

TweenHandle TweenManager::moveX(Transform& t, float end, float d) { return moveAxis(t, 0, false, end, d); }
TweenHandle TweenManager::moveY(Transform& t, float end, float d) { return moveAxis(t, 1, false, end, d); }
TweenHandle TweenManager::moveZ(Transform& t, float end, float d) { return moveAxis(t, 2, false, end, d); }
TweenHandle TweenManager::localMoveX(Transform& t, float end, float d) { return moveAxis(t, 0, true, end, d); }
TweenHandle TweenManager::localMoveY(Transform& t, float end, float d) { return moveAxis(t, 1, true, end, d); }
TweenHandle TweenManager::localMoveZ(Transform& t, float end, float d) { return moveAxis(t, 2, true, end, d); }

TweenHandle TweenManager::rotation(Transform& t, bool local, glm::vec3 endEulerDegrees,
                                   float duration) {
  // Refused before a driver exists, since a NaN angle would spread through the quaternion into the
  // transform. Large angles pass unwrapped, because a relative turn of 720 degrees means two
  // spins.
  if (!finiteVec(endEulerDegrees)) {
    log::error("Rotation tween refused: its end angles are not finite numbers");
    return {};
  }
  return add(&t, duration, std::make_unique<RotationDriver>(t, local, endEulerDegrees),
             "Rotation");
}

TweenHandle TweenManager::rotate(Transform& t, glm::vec3 endEulerDegrees, float duration) {
  return rotation(t, false, endEulerDegrees, duration);
}

TweenHandle TweenManager::localRotate(Transform& t, glm::vec3 endEulerDegrees, float duration) {
  return rotation(t, true, endEulerDegrees, duration);
}

TweenHandle TweenManager::scale(Transform& t, glm::vec3 end, float duration) {
  return lerp<glm::vec3>(
      &t, [&t] { return t.localScale(); }, [&t](glm::vec3 s) { t.setLocalScale(s); }, end,
      duration, "Scale");
}

TweenHandle TweenManager::scale(Transform& t, float uniformEnd, float duration) {
  return scale(t, glm::vec3(uniformEnd), duration);
}

// ---------------------------------------------------------------- shakes and punches

TweenHandle TweenManager::shake(Transform& t, int kind, float duration, glm::vec3 strength,
                                int vibrato, float randomness) {
  const char* what = kShakeNames[kind];
  if (!finiteVec(strength)) {
    log::errorf("{} refused: its strength is not a finite number", what);
    return {};
  }
  // The values are corrected before the lambda below copies them, so shakeKeys sees only the
  // corrected ones.
  vibrato = checkedVibrato(vibrato, what);
  randomness = checkedUnit(randomness, 0.f, 180.f, 90.f, what, "randomness");
  // Captured by value because it runs at the tween's start, when these parameters are long gone.
  auto keys = [strength, duration, vibrato, randomness] {
    return shakeKeys(generator(), strength, duration, vibrato, randomness);
  };
  TweenHandle h = add(&t, duration,
                      std::make_unique<OffsetDriver>(t, static_cast<Channel>(kind), keys), what);
  // sample already eases each swing; another curve over the whole tween would bunch the swings
  // together in time.
  return h.setEase(Ease::Linear);
}

TweenHandle TweenManager::punch(Transform& t, int kind, glm::vec3 amount, float duration,
                                int vibrato, float elasticity) {
  const char* what = kPunchNames[kind];
  if (!finiteVec(amount)) {
    log::errorf("{} refused: its size is not a finite number", what);
    return {};
  }
  vibrato = checkedVibrato(vibrato, what);
  elasticity = checkedUnit(elasticity, 0.f, 1.f, 1.f, what, "elasticity");
  // Nothing random goes in, so repeated captures give the same keys, unlike in shake.
  auto keys = [amount, vibrato, elasticity] { return punchKeys(amount, vibrato, elasticity); };
  TweenHandle h = add(&t, duration,
                      std::make_unique<OffsetDriver>(t, static_cast<Channel>(kind), keys), what);
  return h.setEase(Ease::Linear);
}

TweenHandle TweenManager::shakePosition(Transform& t, float duration, glm::vec3 strength,
                                        int vibrato, float randomness) {
  // The strength is in the parent's space, as OffsetDriver adds it to the local position.
  return shake(t, kPosition, duration, strength, vibrato, randomness);
}
TweenHandle TweenManager::shakeRotation(Transform& t, float duration, glm::vec3 strengthDegrees,
                                        int vibrato, float randomness) {
  return shake(t, kRotation, duration, strengthDegrees, vibrato, randomness);
}
TweenHandle TweenManager::shakeScale(Transform& t, float duration, glm::vec3 strength,
                                     int vibrato, float randomness) {
  return shake(t, kScale, duration, strength, vibrato, randomness);
}
TweenHandle TweenManager::punchPosition(Transform& t, glm::vec3 amount, float duration,
                                        int vibrato, float elasticity) {
  return punch(t, kPosition, amount, duration, vibrato, elasticity);
}
TweenHandle TweenManager::punchScale(Transform& t, glm::vec3 amount, float duration, int vibrato,
                                     float elasticity) {
  // The amount is added to the scale, not multiplied: a scale of 2 punched by 0.5 peaks at 2.5.
  return punch(t, kScale, amount, duration, vibrato, elasticity);
}
TweenHandle TweenManager::punchRotation(Transform& t, glm::vec3 amountDegrees, float duration,
                                        int vibrato, float elasticity) {
  return punch(t, kRotation, amountDegrees, duration, vibrato, elasticity);
}

// ---------------------------------------------------------------- interface values

TweenHandle TweenManager::fadeOn(const Object& target, AlphaTweenable& value, float end,
                                 float duration) {
  end = checkedUnit(end, 0.f, 1.f, 1.f, "Fade", "alpha");
  // A valid end is not enough to keep the alpha in range: an overshooting ease or a relative end
  // can pass it. From 0.8, a relative 0.5 aims at 1.3 and is held at 1.
  return lerp<float>(
      &target, [&value] { return value.tweenAlpha(); },
      [&value](float a) { value.setTweenAlpha(std::clamp(a, 0.f, 1.f)); }, end, duration,
      "Fade");
}

TweenHandle TweenManager::colorOn(const Object& target, ColorTweenable& value, glm::vec4 end,
                                  float duration) {
  // The colour includes alpha and is passed on unclamped. On a Graphic it shares its alpha with
  // fadeOn, so running both at once makes them overwrite each other.
  return lerp<glm::vec4>(
      &target, [&value] { return value.tweenColor(); },
      [&value](glm::vec4 c) { value.setTweenColor(c); }, end, duration, "Colour");
}

TweenHandle TweenManager::fillOn(const Object& target, FillTweenable& value, float end,
                                 float duration) {
  end = checkedUnit(end, 0.f, 1.f, 1.f, "Fill", "amount");
  // UiImage stores the amount as given, so the clamp here is what keeps a tweened fill within
  // 0..1.
  return lerp<float>(
      &target, [&value] { return value.tweenFill(); },
      [&value](float f) { value.setTweenFill(std::clamp(f, 0.f, 1.f)); }, end, duration,
      "Fill");
}

TweenHandle TweenManager::sliderOn(const Object& target, SliderTweenable& value, float end,
                                   float duration) {
  // No range is checked here because the limits belong to the slider. Slider passes each step to
  // setValue, so its listeners hear the changes along the way, and one with whole numbers moves in
  // steps.
  return lerp<float>(
      &target, [&value] { return value.tweenSliderValue(); },
      [&value](float v) { value.setTweenSliderValue(v); }, end, duration, "Slider");
}

}  // namespace mb
