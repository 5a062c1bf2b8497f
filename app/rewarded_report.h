#pragma once
// The rewarded offers' fields of the `state` report.
#include <nlohmann/json.hpp>

namespace mb::app {

// The menu's free-coins gift: {"ready":bool,"amount":…,"left":…}; null without one.
nlohmann::json freeCoinsReport();

}  // namespace mb::app
