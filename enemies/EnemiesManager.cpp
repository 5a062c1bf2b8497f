// Placeholder bodies until this class lands.
#include "enemies/EnemiesManager.h"

void EnemiesManager::SetDicoSkin(const WorldScript&) {}
void EnemiesManager::SetOptiSkin(const WorldScript&) {}
void EnemiesManager::Spawn(WaveScript&) {}
bool EnemiesManager::Spawn(int, int, int) { return false; }
void EnemiesManager::DestroyAll() {}
void EnemiesManager::KilLAllUnit() {}
void EnemiesManager::UnRegister(EnemyBehaviour&) {}
