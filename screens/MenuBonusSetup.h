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

// Where the menu puts the two bonus parts (canvas units, from the menu's top-left corner): the
// offer left of the mode tabs, under the road map and beside the field's far rows, room left
// for its pulse; the running bonuses in the top bar, right of the coins.
namespace menu_bonus_layout {
inline constexpr glm::vec2 kOfferAt{16.f, 410.f};  // its top-left corner, down from the top
inline constexpr glm::vec2 kOfferSize{150.f, 200.f};
inline constexpr glm::vec2 kRowsAt{400.f, 34.f};
inline constexpr glm::vec2 kRowSize{170.f, 80.f};  // one running bonus
inline constexpr float kRowGap = 12.f;
}  // namespace menu_bonus_layout
