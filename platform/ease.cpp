/*
 * Turns tween progress into eased progress with one closed formula per curve. evaluate() is the
 * entry: it settles NaN and everything outside 0..1 itself, so curve() sees interior values and
 * its formulas may miss the ends slightly. The bounce curves all reuse outBounce(), flipped or
 * halved as needed. Nothing here keeps state, so calls may come in any order.
 */
#include "platform/ease.h"

#include <cmath>
#include <numbers>

namespace mb {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of one parabola, each shifted to its own low point and lifted by 0, 3/4, 15/16 and
// 63/64, so that neighbours meet at 1. For t = 0.5 the second arc applies: t becomes about
// -0.04545 and the result is 0.015625 + 0.75 = 0.765625.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Curves for 0 < t < 1; the ends are pinned by evaluate().
float curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return (1.f - std::cos(t * kPi)) / 2.f;

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.f - t;
      return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.f * t * t * t;
      const float u = 1.f - t;
      return 1.f - 4.f * u * u * u;
    }

    case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.f;
      return 1.f + u * u * ((kBack + 1.f) * u + kBack);
    }
    case Ease::InOutBack: {
      const float s = 2.f * t;
      if (s < 1.f) return s * s * ((kBackInOut + 1.f) * s - kBackInOut) / 2.f;
      const float u = s - 2.f;
      // At t = 0.5, s is 1 and u is -1, giving (-1 + 2) / 2 = 0.5, where the first half also ends.
      return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) / 2.f;
    }

    // A spring with a period of 0.3 of the tween (0.45 for in-out), amplitude decaying
    // by a factor of 1024 over it.
    case Ease::InElastic: {
      constexpr float w = 2.f * kPi / 0.3f;
      // The 0.075 beyond 1 is a quarter period, which makes the sine -1 and the result 1 at t = 1.
      // Near t = 0 about -0.0005 is left over, which evaluate() hides by returning 0 there.
      return -std::exp2(10.f * t - 10.f) * std::sin((t - 1.075f) * w);
    }
    case Ease::OutElastic: {
      constexpr float w = 2.f * kPi / 0.3f;
      return std::exp2(-10.f * t) * std::sin((t - 0.075f) * w) + 1.f;
    }
    case Ease::InOutElastic: {
      constexpr float w = 2.f * kPi / 0.45f;
      const float s = 2.f * t - 1.f;
      if (s < 0.f) return -std::exp2(10.f * s) * std::sin((s - 0.1125f) * w) / 2.f;
      return std::exp2(-10.f * s) * std::sin((s - 0.1125f) * w) / 2.f + 1.f;
    }

    case Ease::InBounce: return 1.f - outBounce(1.f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      // Each half runs the bounce at double speed and half height: t = 0.25 gives (1 - 0.765625) /
      // 2 = 0.1171875.
      return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) / 2.f
                      : (1.f + outBounce(2.f * t - 1.f)) / 2.f;
  }
  return t;
}

}  // namespace

float evaluate(Ease ease, float t) {
  if (!(t > 0.f)) return 0.f;  // NaN too
  if (t >= 1.f) return 1.f;
  return curve(ease, t);
}

bool isKnown(Ease ease) {
  // Relies on Linear being the first enumerator and InOutBounce the last; a curve added outside
  // that range would count as unknown.
  return static_cast<int>(ease) >= static_cast<int>(Ease::Linear) &&
         static_cast<int>(ease) <= static_cast<int>(Ease::InOutBounce);
}

std::string_view easeName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
  }
  return "unknown";
}

}  // namespace mb
