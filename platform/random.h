#pragma once
// The game's seeded generator (xoshiro128**): its whole state can be saved and restored,
// so a run can be replayed draw for draw.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace mb {

class Random {
 public:
  using State = std::array<uint32_t, 4>;

  explicit Random(uint32_t seed = 0x5eedu) { initState(seed); }

  void initState(uint32_t seed);
  State state() const { return state_; }
  void setState(const State& state);

  // Uniform in [min, max); min when max <= min.
  int range(int min, int max);
  // Uniform in [min, max], both ends included; arguments in either order.
  float range(float min, float max);
  // Uniform in [0, 1].
  float value();
  // Uniform over the unit disc / inside the unit ball.
  glm::vec2 insideUnitCircle();
  glm::vec3 insideUnitSphere();
  // Uniform on the unit sphere.
  glm::vec3 onUnitSphere();

  uint32_t nextUint();

 private:
  uint32_t below(uint32_t bound);  // uniform in [0, bound), bound > 0
  State state_{};
};

}  // namespace mb
