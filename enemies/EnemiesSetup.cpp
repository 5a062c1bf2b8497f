// Placeholder body until the registry lands.
#include "enemies/EnemiesSetup.h"

EnemiesManager* CreateEnemiesManager(mb::SceneManager&) { return nullptr; }
