#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out.
#include <string_view>

namespace mb {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,          // overshoot past the ends (1.70158)
  InElastic, OutElastic, InOutElastic,  // spring past the ends, settling at them
  InBounce, OutBounce, InOutBounce,     // stay inside 0..1
};

// Eased progress for `t`, which is clamped to 0..1 first (NaN reads as 0). Exactly 0 at
// t = 0 and exactly 1 at t = 1 for every curve; an unknown value eases linearly.
float evaluate(Ease ease, float t);

bool isKnown(Ease ease);
std::string_view easeName(Ease ease);

}  // namespace mb
