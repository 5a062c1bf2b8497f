#pragma once
// Builds the enemy registry of the game scene: its templates and skins, the life-level
// colours, the spawn area, the walkable road for the enemies' navigation agents, and the
// impostor studio (a model and a camera filming it into a texture, per life level).
#include "platform/scene.h"

class EnemiesManager;

EnemiesManager* CreateEnemiesManager(mb::SceneManager& scenes);
