#pragma once
// The timed bonuses' authored numbers (assets/bonus.json): each bonus's duration and timer
// file, and the pacing of the menu's offers.
#include <array>
#include <string>
#include <vector>

#include "platform/json.h"

struct BonusEntryData {
  std::string ID;         // "autoHero", "fireRateUp" or "CurrencyUp"
  std::string timerName;  // names the timer file
  int secondsToCompleteEvent = 300;
};
MB_JSON_RECORD(BonusEntryData, ID, timerName, secondsToCompleteEvent)

struct BonusTuning {
  int levelStartProposal = 4;
  std::array<float, 2> timer_Between_Proposal_Widget{20.f, 45.f};  // seconds, min and max
  float timeStayVisible = 6.f;                                     // seconds
  float chanceToVisible = 33.f;                                    // percent
  std::vector<BonusEntryData> listBonus{{"autoHero", "BonusAutoHero", 300},
                                        {"fireRateUp", "BonusFireRate", 300},
                                        {"CurrencyUp", "BonusCurrency", 600}};
};
MB_JSON_RECORD(BonusTuning, levelStartProposal, timer_Between_Proposal_Widget, timeStayVisible, chanceToVisible,
               listBonus)

// The tuning from `relative` under the assets folder; a missing or malformed file is one log
// line and the defaults above. Numbers out of their range are one line each and their default.
BonusTuning LoadBonusTuning(const char* relative = "bonus.json");
