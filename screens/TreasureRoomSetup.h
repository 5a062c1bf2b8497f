#pragma once
// Builds the treasure room's contents: the room and its chests in 3D, the best reward on its
// stand, the room's panel (keys, more keys, no thanks, home), the coin balance, and the hats
// the skin chest can hold.
#include "platform/scene.h"

// Call after the camera, the light and the ad and monetization managers exist.
void CreateTreasureRoom(mb::SceneManager& scenes);
