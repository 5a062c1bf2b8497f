/*
 * Reads the bonus tuning over a default-built record, then puts the default back for each checked
 * number that is out of range and logs it, so the menu's offers can still be paced after a bad
 * entry.
 */
#include "data/BonusData.h"

#include <cmath>

#include "platform/assets.h"
#include "platform/log.h"

BonusTuning LoadBonusTuning(const char* relative) {
  BonusTuning tuning;
  mb::assets::readRecord(relative, tuning);
  const BonusTuning defaults;
  auto& pause = tuning.timer_Between_Proposal_Widget;
  // isfinite comes first because a NaN would pass both comparisons. The pair is replaced as a
  // whole to keep min and max in order: {50, 45} becomes {20, 45}, while equal ends are accepted.
  if (!std::isfinite(pause[0]) || !std::isfinite(pause[1]) || pause[0] <= 0.f || pause[1] < pause[0]) {
    mb::log::errorf("{}: timer_Between_Proposal_Widget must be 0 < min <= max seconds; using {}-{}", relative,
                    defaults.timer_Between_Proposal_Widget[0], defaults.timer_Between_Proposal_Widget[1]);
    pause = defaults.timer_Between_Proposal_Widget;
  }
  if (!std::isfinite(tuning.timeStayVisible) || tuning.timeStayVisible <= 0.f) {
    mb::log::errorf("{}: timeStayVisible must be above 0 seconds; using {}", relative, defaults.timeStayVisible);
    tuning.timeStayVisible = defaults.timeStayVisible;
  }
  if (!std::isfinite(tuning.chanceToVisible) || tuning.chanceToVisible < 0.f || tuning.chanceToVisible > 100.f) {
    mb::log::errorf("{}: chanceToVisible must be a percentage; using {}", relative, defaults.chanceToVisible);
    tuning.chanceToVisible = defaults.chanceToVisible;
  }
  for (BonusEntryData& entry : tuning.listBonus) {
    if (entry.secondsToCompleteEvent < 1) {
      mb::log::errorf("{}: bonus {} lasts {} s; using 300", relative, entry.ID, entry.secondsToCompleteEvent);
      entry.secondsToCompleteEvent = 300;
    }
  }
  return tuning;
}
