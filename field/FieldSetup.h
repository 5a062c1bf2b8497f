#pragma once
// Builds the battlefield of the game scene: the unit catalogue, the field with its cases and
// camera poses, the carrying input, and the bin.
#include "platform/scene.h"

class FieldManager;

// The catalogue (UnitsManager) is created first, so it is there when the level progression
// wakes; the cases, camera poses and the input controller follow.
FieldManager* CreateField(mb::SceneManager& scenes);
mb::GameObject* CreateBin(mb::SceneManager& scenes);
