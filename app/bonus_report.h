#pragma once
// The timed bonuses and the endless cool-down in the `state` report.
#include <nlohmann/json.hpp>

namespace mb::app {

// "bonuses", "bonusOffer" (with a bonus manager) and "endlessCooldown" (with a level
// progression) into `s`.
void addBonusState(nlohmann::json& s);

}  // namespace mb::app
