#pragma once
// Builds the hero upgrade screen over the menu: the hero's picture and the three upgrade
// blocks. Buttons: "upgrade-damage", "upgrade-bullet", "upgrade-reload" (coins), the same
// names with "-video" (the rewarded form), and "upgrade-close".
#include "platform/scene.h"

class HeroUpgradeUI;
class UIController;

// The screen goes on the menu of `ui`, hidden; null (logged) without a menu.
HeroUpgradeUI* CreateHeroUpgradeScreen(mb::SceneManager& scenes, UIController* ui);
