#pragma once
// The balance report: bot careers from fresh data folders, each in a child process of the game
// itself (`--headless --autoplay` with its own seed), gathered per level into balance.json and
// balance.png in the current folder, with a short summary on standard output.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace mb::app {

struct Options;

// Seeds run from 1 to `runs`; a career stops once it has won level `levels` or played its
// attempt cap (kBalanceAttemptsPerLevel × levels).
inline constexpr int kBalanceAttemptsPerLevel = 8;

// One career: the bot's lines in order, and why it stopped short, when it did.
struct BalanceCareer {
  int seed = 0;
  std::vector<nlohmann::json> attempts;
  std::string failure;
};

// The report of finished careers (pure: no processes, no files).
nlohmann::ordered_json balanceReport(const std::vector<BalanceCareer>& careers, int levels, bool ads);

// Plays the careers (in parallel child processes), writes balance.json and balance.png, prints
// the summary; the process's exit status.
int runBalanceReport(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace mb::app
