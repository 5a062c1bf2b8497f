/*
 * Turns the free-coins gift's cooldown into report fields: a missing or stopped timer counts as
 * ready with 0 seconds left, and without a running engine the answer is null.
 */
#include "app/rewarded_report.h"

#include "economy/Timer.h"
#include "monetization/RB_FreeCurrency.h"
#include "platform/engine.h"

namespace mb::app {

nlohmann::json freeCoinsReport() {
  if (!Engine::exists()) return nullptr;
  const RB_FreeCurrency* gift = Engine::get().scenes().findObjectOfType<RB_FreeCurrency>(true);
  if (!gift) return nullptr;
  const Timer* timer = gift->cooldown.get();
  const bool resting = timer && timer->running();
  const int left = resting ? timer->secondsLeft() : 0;
  return {{"ready", !resting}, {"amount", gift->CoinRewardAmount}, {"left", left}};
}

}  // namespace mb::app
