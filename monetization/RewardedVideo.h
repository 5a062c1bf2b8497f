#pragma once
// Asks the ad manager for the rewarded video of a placement on behalf of a rewarded button:
// `grant` runs once, after the video was watched to its end, and only while the button still
// lives. A missing ad manager is one error line and no reward.
#include <functional>
#include <string_view>

class RewardedButton;

namespace rewarded_video {

// True when the ad manager was asked (the video may still not play; it then tells the player).
bool Open(RewardedButton& button, std::string_view placement, std::function<void(RewardedButton&)> grant);
// Whether the placement's video can be shown now (false without an ad manager).
bool Ready(std::string_view placement);

}  // namespace rewarded_video
