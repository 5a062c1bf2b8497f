#pragma once
// The mystery gifts in the game scene: the manager, its panel (MYSTERY) over the result
// screens, and the stand where the won hat turns, far from the battlefield, drawn into the
// panel by its own camera. Buttons by name: "mystery-unlock", "mystery-continue",
// "mystery-nothanks".
#include <glm/glm.hpp>

#include "platform/scene.h"

class MysteryManager;
class UIController;

namespace mystery_setup {
// Levels per gift and the seconds the gauge takes to move one step.
inline constexpr int kStepsPerGift = 5;
inline constexpr float kGaugeSeconds = 1.2f;
// Where the stand stands: far below the battlefield, out of every other camera's sight.
inline constexpr glm::vec3 kStandAt{0.f, -3000.f, 0.f};
}  // namespace mystery_setup

MysteryManager* CreateMysteryGifts(mb::SceneManager& scenes, UIController* ui);
