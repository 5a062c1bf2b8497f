#pragma once
// The three timed boosts a watched advertisement can start.
#include <cstdint>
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
