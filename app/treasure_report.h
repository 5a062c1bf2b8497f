#pragma once
// `state`'s treasure-room fields: the keys held (every scene) and the room's chests.
#include <nlohmann/json.hpp>

namespace mb::app {

void addTreasureState(nlohmann::json& state);

}  // namespace mb::app
