#pragma once
// The shop's field of the `state` report.
#include <nlohmann/json.hpp>

namespace mb::app {

// {"owned":…,"total":…,"hat":…,"animation":…,"color":…,"drawing":bool,"price":…,"tab":…};
// null in a scene without a shop (the report asks only in the game scene).
nlohmann::json shopReport();

}  // namespace mb::app
