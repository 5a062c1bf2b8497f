#pragma once
// Builds the shop: its manager with the authored catalogue, the SHOP panel (tabs, item grids,
// counter, draw and close buttons), the stand where a dressed soldier turns and the shelf
// that draws the hat previews.
#include "platform/scene.h"

class ShopManager;
class UIController;

// Made after CreateScreens: the panel goes under the controller's panels, over the menu.
ShopManager* CreateShop(mb::SceneManager& scenes, UIController& ui);
