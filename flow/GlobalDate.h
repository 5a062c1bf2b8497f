#pragma once
// Global statics shared across the game: the coarse screen state, the distribution
// channel and whether a banner advertisement is open.
#include <string>

class GlobalDate {
 public:
  enum class GameState : int { NONE = 0, HOME = 1, FIGHT = 2, SUCCESS = 3, FAIL = 4 };

  static inline GameState gameState = GameState::NONE;
  static inline std::string channel;
  static inline bool isOpenBanner = false;

  GlobalDate() = delete;
};
