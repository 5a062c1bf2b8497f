/*
 * Tests the random generator through what it draws. Equal seeds and a restored state must replay
 * the same values, ranges must keep to their bounds, and points in the disc and ball must stay
 * inside. Seeds are fixed, so the statistical checks see the same draws on each run.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace mb {
namespace {

TEST(Random, RestoringTheStateReplaysTheSameDraws) {
  Random r(42);
  for (int i = 0; i < 10; ++i) r.nextUint();
  // Ten draws have moved the state on from the seed by now.
  const Random::State saved = r.state();
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(r.range(0.f, 100.f) + static_cast<float>(r.range(0, 7)));
  r.setState(saved);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(first[static_cast<size_t>(i)], r.range(0.f, 100.f) + static_cast<float>(r.range(0, 7)));

  Random a(7), b(7), c(8);
  EXPECT_EQ(a.nextUint(), b.nextUint());
  EXPECT_NE(Random(7).nextUint(), c.nextUint());
}

TEST(Random, IntegerRangeExcludesItsMaxAndCoversEveryValueEvenly) {
  Random r(1);
  std::map<int, int> seen;
  // Six values, -3 to 2, share 60000 draws: about 10000 each.
  for (int i = 0; i < 60000; ++i) ++seen[r.range(-3, 3)];
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, -3);
  EXPECT_EQ(seen.rbegin()->first, 2);
  for (auto [value, count] : seen) EXPECT_NEAR(count, 10000, 600) << value;

  // An empty or reversed range gives its min.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  // This span is wider than an int can hold.
  const int wide = r.range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatRangeIncludesBothEndsAndStaysInside) {
  Random r(3);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.range(2.f, 4.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ASSERT_GE(v, 2.f);
    ASSERT_LE(v, 4.f);
  }
  EXPECT_LT(lo, 2.001f);
  EXPECT_GT(hi, 3.999f);
  EXPECT_EQ(r.range(1.f, 1.f), 1.f);
  const float reversed = r.range(4.f, 2.f);
  EXPECT_GE(reversed, 2.f);
  EXPECT_LE(reversed, 4.f);
}

TEST(Random, DiscAndBallPointsAreInsideAndFillThem) {
  Random r(9);
  int outerRing = 0;
  for (int i = 0; i < 20000; ++i) {
    const glm::vec2 p = r.insideUnitCircle();
    ASSERT_LE(glm::length(p), 1.f + 1e-6f);
    if (glm::length(p) > std::sqrt(0.5f)) ++outerRing;  // the outer half of the disc's area
    ASSERT_LE(glm::length(r.insideUnitSphere()), 1.f + 1e-6f);
    ASSERT_NEAR(glm::length(r.onUnitSphere()), 1.f, 1e-5f);
  }
  // Points uniform in radius would put only about 29% here, some 5900.
  EXPECT_NEAR(outerRing, 10000, 400) << "uniform over the area, not the radius";
}

}  // namespace
}  // namespace mb
