#pragma once
// The three bonuses' icons in the interface's flat style: a coloured disc with a white glyph
// and a badge, and a caption under it (left out in the fight display).
#include "economy/BonusScript.h"
#include "platform/scene.h"

namespace bonus_icons {

// Name of the caption part, which the fight display hides.
inline constexpr const char* kCaption = "Caption";

// The icon template; an instance fills the rect of the parent it is made under.
mb::Prefab<BonusScript::IconRecord> IconTemplate();
// The caption shown under a bonus's icon ("自动射击", ...).
const char* Caption(ID_Bonus id);

}  // namespace bonus_icons
