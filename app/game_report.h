#pragma once
// What the game's managers show, as the fields of the `state` report, and where a finger
// has to go to reach a case or the bin.
#include <nlohmann/json.hpp>

#include <optional>

#include <glm/glm.hpp>

class MiniGameCurrencyUI;

namespace mb::app {

// Adds the game's fields to `state` (left as they are when the managers are absent).
void addGameState(nlohmann::json& state);

// Whether the fight display's nuke button is shown and can be pressed.
bool nukeButtonReady();

// The reward part (wheel and collect buttons) of the result screen on display; null on any
// other screen.
const MiniGameCurrencyUI* rewardOnScreen();
// `state`'s "wheel": that reward as the script sees it, or null.
nlohmann::json wheelReport();

// Screen pixels of the given case's centre, or of the bin, seen by the main camera;
// nullopt when there is no such case (or no bin, or no camera).
std::optional<glm::vec2> caseOnScreen(int index);
std::optional<glm::vec2> binOnScreen();
// How many cases the field has (0 without a field).
int caseCount();

}  // namespace mb::app
