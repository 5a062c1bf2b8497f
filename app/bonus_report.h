#pragma once
// The timed bonuses and the endless cool-down in the `state` report.
#include <nlohmann/json.hpp>

namespace mb::app {

// "bonuses" and "bonusOffer" (with a bonus manager) into `s`.
void addBonusState(nlohmann::json& s);

}  // namespace mb::app
