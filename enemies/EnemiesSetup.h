#pragma once
// Builds the enemy registry of the game scene with its spawn area.
#include "platform/scene.h"

class EnemiesManager;

EnemiesManager* CreateEnemiesManager(mb::SceneManager& scenes);
