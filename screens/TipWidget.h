#pragma once
// The floating tip: a dark strip of text that rises from the middle of the screen and fades,
// on unscaled time so it moves while the game is paused.
#include "platform/scene.h"
#include "platform/ui.h"

namespace tip_widget {

// Tween timings (unscaled seconds) and anchored heights (canvas units, from the middle).
inline constexpr float kRiseY = 150.f;
inline constexpr float kRiseSeconds = 0.5f;
inline constexpr float kHoldSeconds = 0.8f;  // from the start to the fade and the last climb
inline constexpr float kFadeAlpha = 0.3f;
inline constexpr float kLeaveY = 350.f;
inline constexpr float kLeaveSeconds = 0.8f;

// The hidden template under `parent`; its text component through `text`.
mb::GameObject* BuildTemplate(mb::SceneManager& scenes, mb::GameObject* parent, mb::Ref<mb::Text>& text);

// A shown copy of the template (its text as the template's now) under the template's parent,
// running its three tweens; the copy destroys itself at their end.
mb::GameObject* Launch(mb::GameObject& tmpl);

}  // namespace tip_widget
