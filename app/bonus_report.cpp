#include "app/bonus_report.h"

#include <string>

#include "economy/BonusManager.h"

namespace mb::app {

namespace {

// Whole seconds left on a bonus whose flag is set (0 once its timer ran out in a fight, where
// the effect lasts to the fight's end); null while the bonus does not apply.
nlohmann::json bonusSeconds(const BonusManager& manager, ID_Bonus id) {
  const BonusScript* script = manager.script(id);
  if (!script || !script->bonus_Activate) return nullptr;
  const TimerBonus* timer = script->timerBonus.get();
  return timer && timer->running() ? timer->secondsLeft() : 0;
}

nlohmann::json bonusesReport(const BonusManager& manager) {
  nlohmann::json out = nlohmann::json::object();
  for (ID_Bonus id : {ID_Bonus::autoHero, ID_Bonus::fireRateUp, ID_Bonus::CurrencyUp})
    out[std::string(bonusName(id))] = bonusSeconds(manager, id);
  return out;
}

nlohmann::json offerReport(const BonusManager& manager) {
  const std::optional<ID_Bonus> shown = manager.offerShown();
  return shown ? nlohmann::json(std::string(bonusName(*shown))) : nlohmann::json(nullptr);
}

}  // namespace

void addBonusState(nlohmann::json& s) {
  if (const BonusManager* manager = BonusManager::instance.get()) {
    s["bonuses"] = bonusesReport(*manager);
    s["bonusOffer"] = offerReport(*manager);
  }
}

}  // namespace mb::app
