#pragma once
// The three timed boosts a watched advertisement can start.
#include <cstdint>
#include <optional>
#include <string_view>

enum class ID_Bonus : int32_t { autoHero = 0, fireRateUp = 1, CurrencyUp = 2 };

constexpr std::string_view bonusName(ID_Bonus id) {
  switch (id) {
    case ID_Bonus::autoHero: return "autoHero";
    case ID_Bonus::fireRateUp: return "fireRateUp";
    case ID_Bonus::CurrencyUp: return "CurrencyUp";
  }
  return "unknown";
}

// The bonus of that name; none for any other text.
constexpr std::optional<ID_Bonus> bonusFromName(std::string_view name) {
  for (ID_Bonus id : {ID_Bonus::autoHero, ID_Bonus::fireRateUp, ID_Bonus::CurrencyUp})
    if (bonusName(id) == name) return id;
  return std::nullopt;
}
