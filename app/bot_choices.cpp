/*
 * Works out the bot's choices from JSON snapshots of the game and keeps no state, so equal input
 * gives equal answers. Some functions scan the field, an array of cases whose unit is null when
 * empty, and may answer with indices into that array; others compare prices and may name a button
 * or an upgrade. Where nothing fits, the answer is -1, null or empty, and the caller has to check
 * for it before acting.
 */
#include "app/bot_choices.h"

#include <algorithm>
#include <map>

namespace mb::app::bot {

namespace {

double unitValue(const nlohmann::json& unit) { return unit.value("price", 0.0); }

}  // namespace

bool freeCaseExists(const nlohmann::json& field) {
  for (const auto& c : field)
    if (!c["locked"].get<bool>() && c["unit"].is_null()) return true;
  return false;
}

std::vector<std::pair<int, int>> equalPairs(const nlohmann::json& field) {
  std::vector<std::pair<int, int>> pairs;
  // j starts after i, so each pair comes once: equal units at 0, 1 and 2 give (0, 1), (0, 2) and
  // (1, 2).
  for (size_t i = 0; i < field.size(); ++i) {
    const auto& a = field[i]["unit"];
    if (a.is_null()) continue;
    for (size_t j = i + 1; j < field.size(); ++j) {
      const auto& b = field[j]["unit"];
      if (!b.is_null() && a["id"] == b["id"] && a["level"] == b["level"] && a["stars"] == b["stars"])
        pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
    }
  }
  return pairs;
}

std::optional<std::pair<int, int>> bestPair(const nlohmann::json& field) {
  const std::vector<std::pair<int, int>> pairs = equalPairs(field);
  if (pairs.empty()) return std::nullopt;
  std::pair<int, int> best = pairs.front();
  double bestValue = -1;
  for (const auto& p : pairs) {
    const double v = unitValue(field[static_cast<size_t>(p.first)]["unit"]);
    // Strictly greater, so the earliest of equally priced pairs stays.
    if (v > bestValue) {
      best = p;
      bestValue = v;
    }
  }
  return best;
}

bool rich(double coins, double price) { return coins >= kRichInPrices * price; }

int caseToSell(const nlohmann::json& field, double price, double coins) {
  const bool wealthy = rich(coins, price);
  // At a price of 100, a bot that is not rich sells nothing worth over 200. A rich one may go up
  // to coins / kRebuyTimes, if that is more.
  const double ceiling = wealthy ? std::max(2 * price, coins / kRebuyTimes) : 2 * price;
  std::map<int, double> kindWorth;  // every unit of a kind on the field, together
  for (const auto& c : field)
    if (!c["unit"].is_null()) kindWorth[c["unit"].value("id", 0)] += unitValue(c["unit"]);
  int best = -1;
  double bestKind = 0, bestValue = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    const auto& u = field[i]["unit"];
    if (u.is_null() || u.value("class", std::string()).empty()) continue;
    const int id = u.value("id", 0);
    // A premium soldier came for a video: it stays, unless coins can buy far more than it gives.
    if (id >= kFirstPremiumId && !wealthy) continue;
    // A rich bot compares whole kinds first, so three units of 40, worth 120 together, outlast a
    // lone one of 100. Otherwise kind is 0 for each unit and only its own price decides.
    const double v = unitValue(u), kind = wealthy ? kindWorth[id] : 0;
    if (v > ceiling) continue;
    if (best < 0 || kind < bestKind || (kind == bestKind && v < bestValue)) {
      best = static_cast<int>(i);
      bestKind = kind;
      bestValue = v;
    }
  }
  return best;
}

bool kindOnField(const nlohmann::json& field, int id) {
  for (const auto& c : field)
    if (!c["unit"].is_null() && c["unit"].value("id", -1) == id) return true;
  return false;
}

const char* premiumToTake(const nlohmann::json& field) {
  constexpr std::pair<int, const char*> kinds[] = {{kFirstPremiumId, "premium-spy"},
                                                   {kFirstPremiumId + 1, "premium-flamethrower"},
                                                   {kFirstPremiumId + 2, "premium-raygun"}};
  // The first kind in list order that is not on the field is taken, so each is asked for once
  // before the answer becomes null.
  for (const auto& [id, button] : kinds)
    if (!kindOnField(field, id)) return button;
  return nullptr;
}

std::string cheapestAffordableUpgrade(const nlohmann::json& screen, double coins) {
  std::string best;
  double bestPrice = 0;
  for (const char* name : {"damage", "bullet", "reload"}) {
    const nlohmann::json block = screen.value(name, nlohmann::json());
    if (!block.is_object() || block.value("offer", std::string()) != "coins" || !block["price"].is_number())
      continue;
    const double price = block["price"].get<double>();
    // With 40 coins, damage at 50 and both bullet and reload at 30, the answer is bullet: damage
    // is too dear, and a tie keeps the earlier name.
    if (price <= coins && (best.empty() || price < bestPrice)) {
      best = name;
      bestPrice = price;
    }
  }
  return best;
}

bool shopDrawAffordable(const nlohmann::json& state) {
  const nlohmann::json shop = state.value("shop", nlohmann::json());
  return shop.is_object() && shop.value("owned", 0) < shop.value("total", 0) &&
         shop.value("price", 0.0) <= state.value("coins", 0.0);
}

bool shopDrawLeavesAUnitsPrice(const nlohmann::json& state) {
  if (!shopDrawAffordable(state)) return false;
  const double coins = state.value("coins", 0.0), price = state.value("price", 0.0);
  // With 500 coins and a draw at 300, a unit price of 200 still passes and 201 does not.
  return coins - state.value("shop", nlohmann::json()).value("price", 0.0) >= price;
}

}  // namespace mb::app::bot
