#pragma once
// The ad manager's part of the `state` report: the tip on screen, the push and large native
// ads, and the exit dialog.
#include <nlohmann/json.hpp>

namespace mb::app {

void addAdsState(nlohmann::json& state);

}  // namespace mb::app
