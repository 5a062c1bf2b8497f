#pragma once
// The menu's free-coins gift ("free-coins"), left of the mode tabs: coins at a click, then a
// countdown in its place until the gift comes back.
#include "platform/scene.h"

class Menu_PANEL;

namespace menu_setup {

void BuildFreeCoins(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent);

}  // namespace menu_setup
