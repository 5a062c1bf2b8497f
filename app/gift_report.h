#pragma once
// The mystery gift's gauge in the `state` report.
#include <nlohmann/json.hpp>

namespace mb::app {

// "gift" into `s` when the scene has the gift's manager (the game scene).
void addGiftState(nlohmann::json& s);

}  // namespace mb::app
