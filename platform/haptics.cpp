/*
 * Maps each feedback kind to one of three strengths and logs it with that strength's current
 * amplitude. The amplitudes and the on/off switch are atomics shared by the whole process, so
 * setters and play() may run on different threads without a lock.
 */
#include "platform/haptics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/log.h"

namespace mb::haptics {

namespace {
// Indexed by the numeric value of HapticStrength, so the order must follow that enum: Light,
// Medium, Heavy.
std::atomic<float> amplitudes[3] = {0.3f, 0.6f, 1.f};
std::atomic<bool> on{true};

// Which amplitude a feedback kind plays at.
HapticStrength strengthOf(HapticFeedback kind) {
  switch (kind) {
    case HapticFeedback::Selection:
    case HapticFeedback::LightImpact:
      return HapticStrength::Light;
    case HapticFeedback::HeavyImpact:
    case HapticFeedback::Failure:
      return HapticStrength::Heavy;
    // Success, Warning and MediumImpact end up here.
    default:
      return HapticStrength::Medium;
  }
}
}  // namespace

std::string_view name(HapticFeedback kind) {
  switch (kind) {
    case HapticFeedback::Selection:
      return "selection";
    case HapticFeedback::Success:
      return "success";
    case HapticFeedback::Warning:
      return "warning";
    case HapticFeedback::Failure:
      return "failure";
    case HapticFeedback::LightImpact:
      return "light impact";
    case HapticFeedback::MediumImpact:
      return "medium impact";
    case HapticFeedback::HeavyImpact:
      return "heavy impact";
  }
  return "unknown";
}

void play(HapticFeedback kind) {
  if (!on) return;
  log::debugf("Haptic: {} at amplitude {:.2f}", name(kind), amplitude(strengthOf(kind)));
}

void setAmplitude(HapticStrength strength, float value) {
  // This test has to come first: comparisons with NaN are false, so NaN would slip past the range
  // check and be stored.
  if (std::isnan(value)) {
    log::error("Haptic amplitude NaN refused; keeping the old one");
    return;
  }
  if (value < 0.f || value > 1.f) {
    log::warnf("Haptic amplitude {} is outside 0..1; clamped", value);
    // For example, 1.4 is stored as 1 and -0.2 as 0.
    value = std::clamp(value, 0.f, 1.f);
  }
  amplitudes[static_cast<int>(strength)] = value;
}

float amplitude(HapticStrength strength) { return amplitudes[static_cast<int>(strength)]; }
void setEnabled(bool enabled) { on = enabled; }
bool enabled() { return on; }

}  // namespace mb::haptics
