#pragma once
// The hero's upgrades as the script sees them: the levels bought, and the upgrade screen's
// blocks while it is open.
#include <nlohmann/json.hpp>

class Hero;
class Menu_PANEL;

namespace mb::app {

// {"damage":n,"bullet":n,"reload":n}: levels bought, from 0.
nlohmann::json heroUpgradeLevels(const Hero& hero);
// Null while the screen is closed; else each block's level, last level, value, price (null at
// the last level) and what its button offers: "coins", "video" or "maxed".
nlohmann::json upgradeScreenReport(const Menu_PANEL* menu);

}  // namespace mb::app
