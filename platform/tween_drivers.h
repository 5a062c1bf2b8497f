#pragma once
// The value movers behind the tween factories (shared by tween.cpp and tween_transform.cpp).
#include <functional>
#include <utility>

#include "platform/tween.h"

namespace mb::tween_detail {

// start * (1 - p) + end * p: exactly the start at 0 and exactly the end at 1.
template <class T>
T blend(const T& a, const T& b, float p) {
  return a * (1.f - p) + b * p;
}

// Interpolates from the value read at the start to a fixed (or relative) end.
template <class T>
class LerpDriver final : public TweenDriver {
 public:
  LerpDriver(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

  void capture(bool relative) override {
    start_ = get_();
    if (relative) end_ = start_ + end_;
  }
  void apply(float eased, int64_t loops) override {
    set_(blend(start_, end_, static_cast<float>(loops) + eased));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{};
  T end_;
};

}  // namespace mb::tween_detail
