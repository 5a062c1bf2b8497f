#pragma once
// The balance report's picture: per level, the first-try win rate against a 0–100 % scale and
// the army's and the wave's power against a shared logarithmic scale, with axes, grid lines,
// tick labels and a legend, drawn by a tiny rasteriser of its own.
#include <vector>

#include "platform/texture.h"

namespace mb::app {

struct BalanceChartLevel {
  int level = 0;
  double firstTryWinRate = 0;  // 0 to 1
  double armyPower = 0;        // damage per second
  double wavePower = 0;        // life per metre of wave
  double attemptsMax = 0;      // the most attempts a career needed
};

Image drawBalanceChart(const std::vector<BalanceChartLevel>& levels);

}  // namespace mb::app
