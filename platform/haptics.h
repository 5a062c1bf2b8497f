#pragma once
// Vibration feedback. On the desktop each one is a debug log line.
#include <string_view>

namespace mb {

enum class HapticFeedback { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };
enum class HapticStrength { Light, Medium, Heavy };

namespace haptics {

void play(HapticFeedback kind);
// Amplitude of an impact strength, 0..1 (defaults 0.3, 0.6, 1). Outside 0..1 is clamped
// with a log line; NaN is refused.
void setAmplitude(HapticStrength strength, float amplitude);
float amplitude(HapticStrength strength);
// Switched off (a player setting), play() does nothing.
void setEnabled(bool enabled);
bool enabled();
std::string_view name(HapticFeedback kind);

}  // namespace haptics
}  // namespace mb
