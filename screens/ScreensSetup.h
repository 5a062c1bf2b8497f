#pragma once
// Builds the interface of the game scene: the canvas, the screen controller, the coin
// displays and every panel.
#include "platform/scene.h"

class UIController;

// One 1080×1920 canvas with the safe-area rect, the controller, the coin balance at the top
// (under the menu's pop-ups and settings), the flash and cash overlays, the fight display
// (GAMEPLAY, hidden) and the menu's panels.
UIController* CreateScreens(mb::SceneManager& scenes);
