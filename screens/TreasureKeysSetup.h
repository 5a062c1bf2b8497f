#pragma once
// The treasure room's side of the game scene: the key manager, a key for every won level
// (counted on the success screen), the road of keys at the top of the menu and the ways into
// the room at its end.
#include "platform/scene.h"

class UIController;

// Call once the screens are built (the menu and the success panels are looked up on `ui`).
void CreateTreasureKeys(mb::SceneManager& scenes, UIController* ui);
