/*
 * Gives panels fixed integer identities and turns them into text, for instance for log messages.
 */
#pragma once
// The names of the interface panels.
#include <string_view>

enum class UIPanelName : int {
  // Stands for no panel: a UIPanel carries it until named, and the controller's empty history
  // reports it.
  UNDEFINED = -1,
  TITLE_SCREEN = 0,
  GAMEPLAY = 1,
  ASK_REVIVE = 2,
  GAME_OVER = 3,
  LEVEL_SUCCESS = 4,
  SHOP = 5,
  OFFER_CASH = 6,
  OFFLINE_REWARD = 7,
  LOTTERY = 8,
  IO_SESSION_END = 9,
  IO_DEAD = 10,
  LOOT_BOX = 11,
  BONUS_LEVEL = 12,
  LOADING = 13,
  POPUP = 14,
  // The value 15 is skipped, so values are not positions: 24 names follow UNDEFINED, yet an array
  // indexed by value would need 25 slots, 0 to 24.
  TUTO_UNLOCKED_CHALLENGES = 16,
  TUTO_UNLOCKED_SHOP = 17,
  TUTO_UNLOCKED_LOTTERY = 18,
  POPUP_UNLOCK = 19,
  RATE_PANEL = 20,
  TREASURE_ROOM = 21,
  LEADERBOARD = 22,
  GO_TO_CHEST_ROOM = 23,
  MYSTERY = 24,
};

// Needs a case for each new enumerator, or the new name reads as UNDEFINED. The views point at
// string literals, so they stay valid for the whole run.
constexpr std::string_view panelNameText(UIPanelName name) {
  switch (name) {
    case UIPanelName::UNDEFINED: return "UNDEFINED";
    case UIPanelName::TITLE_SCREEN: return "TITLE_SCREEN";
    case UIPanelName::GAMEPLAY: return "GAMEPLAY";
    case UIPanelName::ASK_REVIVE: return "ASK_REVIVE";
    case UIPanelName::GAME_OVER: return "GAME_OVER";
    case UIPanelName::LEVEL_SUCCESS: return "LEVEL_SUCCESS";
    case UIPanelName::SHOP: return "SHOP";
    case UIPanelName::OFFER_CASH: return "OFFER_CASH";
    case UIPanelName::OFFLINE_REWARD: return "OFFLINE_REWARD";
    case UIPanelName::LOTTERY: return "LOTTERY";
    case UIPanelName::IO_SESSION_END: return "IO_SESSION_END";
    case UIPanelName::IO_DEAD: return "IO_DEAD";
    case UIPanelName::LOOT_BOX: return "LOOT_BOX";
    case UIPanelName::BONUS_LEVEL: return "BONUS_LEVEL";
    case UIPanelName::LOADING: return "LOADING";
    case UIPanelName::POPUP: return "POPUP";
    case UIPanelName::TUTO_UNLOCKED_CHALLENGES: return "TUTO_UNLOCKED_CHALLENGES";
    case UIPanelName::TUTO_UNLOCKED_SHOP: return "TUTO_UNLOCKED_SHOP";
    case UIPanelName::TUTO_UNLOCKED_LOTTERY: return "TUTO_UNLOCKED_LOTTERY";
    case UIPanelName::POPUP_UNLOCK: return "POPUP_UNLOCK";
    case UIPanelName::RATE_PANEL: return "RATE_PANEL";
    case UIPanelName::TREASURE_ROOM: return "TREASURE_ROOM";
    case UIPanelName::LEADERBOARD: return "LEADERBOARD";
    case UIPanelName::GO_TO_CHEST_ROOM: return "GO_TO_CHEST_ROOM";
    case UIPanelName::MYSTERY: return "MYSTERY";
  }
  // Reached by a number cast to the enum that matches no case, such as 15.
  return "UNDEFINED";
}
