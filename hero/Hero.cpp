#include "hero/Hero.h"

void Hero::ReadyToFight() { readyToFight = true; }
void Hero::CheckIfUpgradeAvailable() {}
void Hero::Die() {
  dead = true;
  readyToFight = false;
}
void Hero::CheckEnemies(bool) { ++tapsReceived; }
void Hero::ReloadSpawn() {}
