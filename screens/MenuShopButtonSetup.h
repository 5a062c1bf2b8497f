#pragma once
// The menu's way into the shop.
#include "platform/scene.h"

class Menu_PANEL;

namespace menu_setup {

// At the top left, level with the settings gear at the right, beside the road map.
void BuildShopButton(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent);

}  // namespace menu_setup
