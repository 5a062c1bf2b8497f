#pragma once
// The fight display's column of running bonuses: one holder per active bonus, each with the
// bonus's icon as the fight shows it.
class Gameplay_PANEL;

// Replaces whatever the column held by the icons of the bonuses active now, top to bottom.
void ShowActiveBonusIcons(Gameplay_PANEL& panel);
