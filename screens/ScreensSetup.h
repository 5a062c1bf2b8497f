#pragma once
// Builds the interface of the game scene: the canvas, the screen controller, the coin
// displays and every panel.
#include "platform/scene.h"

class UIController;

UIController* CreateScreens(mb::SceneManager& scenes);
