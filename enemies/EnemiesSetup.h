#pragma once
// Builds the enemy registry of the game scene: its templates and skins, the life-level
// colours, the spawn area, the walkable road for the enemies' navigation agents, and the
// impostor studio (a model per life level, filmed by one camera into one texture).
#include "platform/scene.h"

class EnemiesManager;

EnemiesManager* CreateEnemiesManager(mb::SceneManager& scenes);
