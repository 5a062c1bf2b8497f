/*
 * Names the phases an attempt moves through and gives each a text form spelled like its
 * enumerator.
 */
#pragma once
// The state of one attempt, held by the game controller.
#include <string_view>

enum class GameState {
  INITIAL_STATE = 0,  // menu
  IN_GAME = 1,        // fight
  IN_GAME_REVIVED = 2,
  GAME_OVER = 3,
  LEVEL_SUCCESS = 4,
  ASK_REVIVE = 5,
};

constexpr std::string_view gameStateName(GameState s) {
  switch (s) {
    case GameState::INITIAL_STATE: return "INITIAL_STATE";
    case GameState::IN_GAME: return "IN_GAME";
    case GameState::IN_GAME_REVIVED: return "IN_GAME_REVIVED";
    case GameState::GAME_OVER: return "GAME_OVER";
    case GameState::LEVEL_SUCCESS: return "LEVEL_SUCCESS";
    case GameState::ASK_REVIVE: return "ASK_REVIVE";
  }
  // Reached only by a value outside the enumerators, such as a cast integer, which then reads as
  // the menu state.
  return "INITIAL_STATE";
}
