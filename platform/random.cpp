/*
 * Draws every number from nextUint(), which steps a 128-bit state. Integer ranges go through
 * below(), float ranges through value(), and the disc and ball points are float draws repeated
 * until one fits. The number of steps per call can therefore vary, so a replay needs the same
 * calls in the same order from the same state.
 */
#include "platform/random.h"

#include <cmath>

namespace mb {

namespace {
// k has to be 1 to 31: a shift by 32 is undefined.
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

// Spreads the seed over 128 bits. splitmix64 maps different inputs to different outputs, so a and
// b cannot both be zero and the state is never all zero.
void Random::initState(uint32_t seed) {
  uint64_t x = seed;
  const uint64_t a = splitmix64(x), b = splitmix64(x);
  state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
            static_cast<uint32_t>(b >> 32)};
}

void Random::setState(const State& state) {
  state_ = state;
  // The all-zero state is the one xoshiro can never leave.
  if (state_[0] == 0 && state_[1] == 0 && state_[2] == 0 && state_[3] == 0) initState(0);
}

uint32_t Random::nextUint() {
  const uint32_t result = rotl(state_[1] * 5, 7) * 9;
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 11);
  return result;
}

uint32_t Random::below(uint32_t bound) {
  // Lemire's multiply-and-reject: no modulo bias.
  uint64_t m = static_cast<uint64_t>(nextUint()) * bound;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < bound) {
    // This is 2^32 mod bound, 4 for a bound of 6. The division is reached only when low is below
    // bound, which is rare for small bounds.
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    while (low < threshold) {
      m = static_cast<uint64_t>(nextUint()) * bound;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Taken in 64 bits, as max - min can overflow an int.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(static_cast<int64_t>(min) + below(span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(nextUint() >> 8) / 16777215.f;
}

float Random::range(float min, float max) {
  const float t = value();
  const float v = min + (max - min) * t;
  const float lo = std::fmin(min, max), hi = std::fmax(min, max);
  // Rounding could carry v just past an end, so it is clamped.
  return std::fmin(std::fmax(v, lo), hi);
}

// Points of the square outside the disc are thrown away, about 21% of them, which keeps the rest
// uniform.
glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    const glm::vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    const glm::vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::onUnitSphere() {
  for (;;) {
    const glm::vec3 p = insideUnitSphere();
    const float len2 = glm::dot(p, p);
    // Points almost at the centre are drawn again, since dividing by their tiny length would be
    // inaccurate or impossible.
    if (len2 > 1e-6f) return p / std::sqrt(len2);
  }
}

}  // namespace mb
