// Placeholder bodies until this class lands.
#include "enemies/EnemyBehaviour.h"

void EnemyBehaviour::Init(bool) {}
void EnemyBehaviour::LevelUp() {}
void EnemyBehaviour::Die() {}
