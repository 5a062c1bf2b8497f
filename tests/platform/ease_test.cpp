/*
 * Checks evaluate(), which turns a progress value into an eased one, against facts that hold for
 * whole groups of curves and against a table of known points. The ends are compared exactly, while
 * values in between get small tolerances. rangeOf() samples a curve so that the overshoot tests
 * can look at its lowest and highest value. Each loop names the curve in its trace, so a failure
 * says which one broke.
 */
#include "platform/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mb {
namespace {

// Kept by hand: a curve missing from this list is not checked for its exact ends or by isKnown().
const std::vector<Ease> kAll = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,    Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,     Ease::InOutCubic,
    Ease::InBack,    Ease::OutBack,    Ease::InOutBack,    Ease::InElastic,    Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,   Ease::InOutBounce};

struct Range {
  // The limits start inside out, so the first sample replaces both.
  float min = 1e9f, max = -1e9f;
};
// Takes 1001 samples, both ends included. A peak between two samples is slightly understated, so
// callers compare against loose bounds.
Range rangeOf(Ease e) {
  Range r;
  for (int i = 0; i <= 1000; ++i) {
    const float v = evaluate(e, i / 1000.f);
    r.min = std::min(r.min, v);
    r.max = std::max(r.max, v);
  }
  return r;
}

TEST(Ease, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(easeName(e));
    EXPECT_EQ(evaluate(e, 0.f), 0.f);
    EXPECT_EQ(evaluate(e, 1.f), 1.f);
    // Progress outside 0..1 is held at the ends.
    EXPECT_EQ(evaluate(e, -0.5f), 0.f);
    EXPECT_EQ(evaluate(e, 1.5f), 1.f);
    // NaN fails every ordered comparison, so clamping with plain less-than tests could let it
    // through; it must count as the start.
    EXPECT_EQ(evaluate(e, std::nanf("")), 0.f);
  }
}

TEST(Ease, KnownValuesAndShapes) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values can be worked out by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
  // InOutCubic there is 4 * 0.25^3 = 0.0625. InBack is negative at one half because it first pulls
  // back below the start.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 1.f / 2.75f, 1.f},  // the first fall lands on the end
      {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << easeName(c.ease) << " at " << c.t);
    EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 2e-6f);
  }
  // Every in-out curve passes the middle at one half.
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack,
                 Ease::InOutElastic, Ease::InOutBounce}) {
    SCOPED_TRACE(easeName(e));
    EXPECT_NEAR(evaluate(e, 0.5f), 0.5f, 1e-6f);
  }
}

TEST(Ease, OutCurvesMirrorTheirInCurves) {
  // An out curve is its in curve turned half a turn: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
  const std::pair<Ease, Ease> families[] = {
      {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
      {Ease::InCubic, Ease::OutCubic},     {Ease::InBack, Ease::OutBack},
      {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
  for (auto [in, out] : families) {
    SCOPED_TRACE(easeName(out));
    for (float t = 0.05f; t < 1.f; t += 0.05f)
      EXPECT_NEAR(evaluate(out, t), 1.f - evaluate(in, 1.f - t), 2e-5f) << "t=" << t;
  }
}

TEST(Ease, OvershootAndContainment) {
  const Range outBack = rangeOf(Ease::OutBack);
  EXPECT_GT(outBack.max, 1.09f);  // the classic ~10% overshoot
  EXPECT_LT(outBack.max, 1.11f);
  EXPECT_LT(rangeOf(Ease::InBack).min, -0.09f);
  const Range inOutBack = rangeOf(Ease::InOutBack);
  EXPECT_LT(inOutBack.min, 0.f);
  EXPECT_GT(inOutBack.max, 1.f);

  EXPECT_GT(rangeOf(Ease::OutElastic).max, 1.3f);
  EXPECT_LT(rangeOf(Ease::InElastic).min, -0.3f);
  const Range inOutElastic = rangeOf(Ease::InOutElastic);
  EXPECT_LT(inOutElastic.min, 0.f);
  EXPECT_GT(inOutElastic.max, 1.f);

  // These curves must stay within 0..1 with no tolerance, so even a rounding error past an end
  // fails.
  for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::Linear, Ease::InSine,
                 Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                 Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}) {
    SCOPED_TRACE(easeName(e));
    const Range r = rangeOf(e);
    EXPECT_GE(r.min, 0.f);
    EXPECT_LE(r.max, 1.f);
  }
}

TEST(Ease, PolynomialAndSineCurvesOnlyEverRise) {
  for (Ease e : {Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}) {
    SCOPED_TRACE(easeName(e));
    float last = 0.f;
    // Starts at 1 because last already holds the value at progress 0. Equal neighbours pass, so a
    // flat stretch is allowed.
    for (int i = 1; i <= 200; ++i) {
      const float v = evaluate(e, i / 200.f);
      EXPECT_GE(v, last) << "t=" << i / 200.f;
      last = v;
    }
  }
}

TEST(Ease, AnUnknownValueEasesLinearly) {
  const auto bad = static_cast<Ease>(99);
  EXPECT_FALSE(isKnown(bad));
  EXPECT_EQ(evaluate(bad, 0.4f), 0.4f);
  for (Ease e : kAll) EXPECT_TRUE(isKnown(e)) << easeName(e);
}

}  // namespace
}  // namespace mb
