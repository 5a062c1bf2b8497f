#pragma once
// The timed bonuses in the game scene: the bonus manager with one bonus per kind and its
// countdown, the menu's offer widget (the button "bonus-offer") and the running bonuses'
// column in the menu. The firing loop and the units ask the manager about their bonuses.
#include "data/BonusData.h"
#include "platform/scene.h"

class BonusManager;
class UIController;

BonusManager* CreateBonuses(mb::SceneManager& scenes, UIController* ui);
BonusManager* CreateBonuses(mb::SceneManager& scenes, UIController* ui, const BonusTuning& tuning);

// Where the menu puts the two bonus parts (canvas units, from the menu's top-left corner):
// on the left, under the mode tabs and clear of the tutorial's bubbles, the road map and the
// bottom row.
namespace menu_bonus_layout {
inline constexpr float kLeft = 24.f;
inline constexpr float kTop = 530.f;           // below the mode tabs
inline constexpr glm::vec2 kOfferSize{200.f, 262.f};
inline constexpr glm::vec2 kRowSize{210.f, 96.f};  // one running bonus
inline constexpr float kRowGap = 10.f;
}  // namespace menu_bonus_layout
