#pragma once
// What the autoplay bot picks from a `state` report: which pair to merge, which unit to sell,
// which premium soldier to ask for, which hero upgrade to buy and whether the shop's draw is
// worth its coins. Pure functions of the report's JSON (its "field" array, its "upgradeScreen"
// object, the whole report for the shop), so each choice can be checked on a small field.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mb::app::bot {

// Catalogue ids from this one on are premium soldiers (they come for a video, never for coins).
constexpr int kFirstPremiumId = 100;

// Whether an unlocked case of the field holds no unit.
bool freeCaseExists(const nlohmann::json& field);

// Every pair of cases holding equal units (same kind, level and stars), in index order: each
// pair (i, j) has i < j, sorted by i then j.
std::vector<std::pair<int, int>> equalPairs(const nlohmann::json& field);

// The pair whose merge gives the strongest unit (the highest sale value; the first such pair in
// index order on a tie), or nullopt with no pair on the field. Merging the best pair first climbs
// toward the army's top unit.
std::optional<std::pair<int, int>> bestPair(const nlohmann::json& field);

// Coins that pay for this many new units make a player rich: the price no longer holds its
// army back, the room on the field does.
constexpr double kRichInPrices = 50;
// A rich player sells a unit it could buy back this many times over.
constexpr double kRebuyTimes = 10;

// Whether `coins` make a player rich at `price` (see kRichInPrices).
bool rich(double coins, double price);

// The case whose sale makes room on a full field with no pair; -1 when none qualifies.
// Ordinarily: the unit worth least (the first such case on a tie), as long as it is worth no
// more than two new units at `price` (a sale must not throw away a real soldier) and is no
// premium soldier. A rich player (see `rich`) gathers its field into the kinds it has built up:
// it sells from the kind worth least on the field altogether (premium soldiers included, each
// kind on its own), that kind's unit worth least, among the units worth at most two new ones or
// a tenth of its coins (kRebuyTimes), whichever is more.
int caseToSell(const nlohmann::json& field, double price, double coins);

// Whether a unit of catalogue id `id` stands on the field.
bool kindOnField(const nlohmann::json& field, int id);

// The button of the first premium soldier not on the field yet, in the order spy, flamethrower,
// raygun ("premium-spy", …), or null when all three are there.
const char* premiumToTake(const nlohmann::json& field);

// The upgrade screen's cheapest block the coins pay for ("damage", "bullet" or "reload";
// "damage" first on a tie, then "bullet"), or empty when none offers a level for coins within
// `coins`.
std::string cheapestAffordableUpgrade(const nlohmann::json& screen, double coins);

// Whether the report's coins pay for the shop's next draw and the shop has an item left to win.
bool shopDrawAffordable(const nlohmann::json& state);

// Whether a shop draw is worth it: affordable as above, with a unit's price ("price") still left
// once the draw is paid, so the army can go on buying.
bool shopDrawLeavesAUnitsPrice(const nlohmann::json& state);

}  // namespace mb::app::bot
