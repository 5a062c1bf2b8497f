#pragma once
// Stand-in until the tween manager lands.
namespace mb {
class TweenManager {
 public:
  void update(float /*scaledDt*/, float /*unscaledDt*/) {}
};
}  // namespace mb
