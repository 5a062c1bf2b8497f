#include "combat/VictoryDances.h"

namespace victory_dances {

std::vector<std::string_view> Triggers() { return {"Victory_Cheer"}; }

}  // namespace victory_dances
