#pragma once
// The victory animations every soldier and the hero can play when a fight is won: each is an
// animator trigger of the soldier's and the hero's controllers.
#include <string_view>
#include <vector>

namespace victory_dances {

// The triggers, in the order the shop shows them; the first is the plain cheer.
std::vector<std::string_view> Triggers();

}  // namespace victory_dances
